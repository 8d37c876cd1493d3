/*
 * Keeps integer and text settings in a map in memory and mirrors them to prefs.json in a data
 * folder. The constructor reads the file; setters change the map and mark it dirty through
 * touch(), and the write comes later from poll(), an explicit Save() or the destructor. poll() has
 * to be called regularly for the delayed write to happen. An empty folder name switches the disk
 * side off and leaves a store in memory.
 */
#include "platform/prefs.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "platform/log.hpp"

namespace scrub {
namespace fs = std::filesystem;

Prefs::Prefs(std::string dataDir) : m_dir(std::move(dataDir)) { load(); }

Prefs::~Prefs() {
    if (m_dirty) Save();
}

std::string Prefs::filePath() const { return m_dir.empty() ? std::string() : (fs::path(m_dir) / "prefs.json").string(); }

void Prefs::load() {
    if (m_dir.empty()) return;
    std::string path = filePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string reason;
    try {
        auto j = nlohmann::json::parse(ss.str());
        if (!j.is_object()) throw std::runtime_error("the top level is not an object");
        // Filled apart from m_values, so a bad entry halfway through the file does not leave half
        // of it loaded.
        std::map<std::string, Value, std::less<>> vals;
        for (auto& [k, v] : j.items()) {
            if (v.is_number_integer()) vals[k] = v.get<int>();
            else if (v.is_string()) vals[k] = v.get<std::string>();
            else throw std::runtime_error("value of '" + k + "' is neither an integer nor a text");
        }
        m_values = std::move(vals);
        return;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    // The next Save() writes to the original name and would overwrite the damaged content if it
    // stayed there.
    std::string aside = path + ".damaged";
    fs::rename(path, aside, ec);
    Log::error("Preferences file " + path + " is damaged (" + reason + "); moved aside to " + aside +
               " and starting from defaults");
}

int Prefs::GetInt(std::string_view key, int def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    // A key that holds the other type counts as absent: a stored text "5" gives def, with no
    // conversion.
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(def);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
}

bool Prefs::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void Prefs::touch() {
    // Taken only when the store goes from clean to dirty, so a steady run of changes cannot keep
    // pushing the write back.
    if (!m_dirty) m_dirtySince = std::chrono::steady_clock::now();
    m_dirty = true;
}

void Prefs::SetInt(std::string_view key, int v) {
    auto it = m_values.find(key);
    // Setting the value already stored leaves the store clean and causes no write.
    if (it != m_values.end() && it->second == Value(v)) return;
    m_values.insert_or_assign(std::string(key), v);
    touch();
}

void Prefs::SetString(std::string_view key, std::string_view v) {
    auto it = m_values.find(key);
    if (it != m_values.end() && it->second == Value(std::string(v))) return;
    m_values.insert_or_assign(std::string(key), std::string(v));
    touch();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    touch();
}

void Prefs::DeleteAll() {
    m_values.clear();
    touch();
}

bool Prefs::Save() {
    if (m_dir.empty()) {
        m_dirty = false;
        return true;
    }
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : m_values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = *i;
        else j[k] = std::get<std::string>(v);
    }
    std::string text = j.dump(1);
    std::error_code ec;
    fs::create_directories(m_dir, ec);
    std::string path = filePath();
    // The text goes to a side file, is forced to disk and then renamed over the old file, so a
    // reader meets either the whole old content or the whole new one.
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f != nullptr;
    if (ok) ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (ok) ok = std::fflush(f) == 0;
    if (ok) ok = ::fsync(fileno(f)) == 0;
    // An opened file is closed even after a failed step, and a failing close counts as a failed
    // write.
    if (f) ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        Log::error("Could not write preferences to " + tmp);
        fs::remove(tmp, ec);
        return false;
    }
    if (beforeRename) beforeRename(tmp);
    fs::rename(tmp, path, ec);
    if (ec) {
        Log::error("Could not replace " + path + ": " + ec.message());
        // m_dirty stays set here, so the next poll() tries again.
        return false;
    }
    m_dirty = false;
    return true;
}

void Prefs::poll() {
    if (m_dirty && std::chrono::steady_clock::now() - m_dirtySince >= m_delay) Save();
}

}  // namespace scrub
