/*
 * Holds preferences in a map and mirrors them to a JSON file. The constructor loads the file;
 * setters change only the map and mark it dirty through touch(), and poll(), Save() or the
 * destructor writes the whole map out. With an empty folder nothing is read or written, but the
 * same calls work on the map alone.
 */
#include "services/prefs.hpp"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/files.hpp"
#include "base/log.hpp"
#include "base/safe_input.hpp"

namespace scrub {
namespace fs = std::filesystem;

Prefs::Prefs(std::string dataDir) : m_dir(std::move(dataDir)) { load(); }

Prefs::~Prefs() {
    if (m_dirty) Save();
}

std::string Prefs::filePath() const {
    return m_dir.empty() ? std::string() : (fs::path(m_dir) / "prefs.json").string();
}

namespace {
constexpr int kKeptDamaged = 5;
// The game never writes a store near kMaxDataFileBytes, but one that grew larger elsewhere and is
// still valid JSON is read, not thrown away with the consent in it.
constexpr std::size_t kMaxPrefsReadBytes = 64u << 20;

// The values of a preferences file's text; throws where the text is no store of them.
std::map<std::string, Prefs::Value, std::less<>> storedValues(const std::string& text) {
    // One unacceptable entry rejects the whole text, since the values are returned only after the
    // loop has finished. Fractions, booleans, nulls and nested values all count as unacceptable.
    std::string where;
    if (!checkJsonDepth(text, 8, where)) throw std::runtime_error(where);
    auto j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("the top level is not an object");
    std::map<std::string, Prefs::Value, std::less<>> vals;
    for (auto& [k, v] : j.items()) {
        // Unsigned values are tested first because is_number_integer() is true for them as well. A
        // stored 3000000000 throws here, where a plain cast to int would change its value.
        if (v.is_number_unsigned()) {
            if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                throw std::runtime_error("value of '" + k + "' (" + v.dump() + ") does not fit a 32-bit integer");
            vals[k] = static_cast<int>(v.get<std::uint64_t>());
        } else if (v.is_number_integer()) {
            auto i = v.get<std::int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                throw std::runtime_error("value of '" + k + "' (" + v.dump() + ") does not fit a 32-bit integer");
            vals[k] = static_cast<int>(i);
        } else if (v.is_string()) {
            vals[k] = v.get<std::string>();
        } else {
            throw std::runtime_error("value of '" + k + "' is neither an integer nor a text");
        }
    }
    return vals;
}
}  // namespace

void Prefs::load() {
    if (m_dir.empty()) return;
    // m_values is assigned only once storedValues has returned, so a text that makes it throw
    // leaves the map as it was.
    readKeptFile("Preferences", filePath(), kMaxPrefsReadBytes, kKeptDamaged, "starting from defaults",
                 [this](const std::string& text) { m_values = storedValues(text); });
}

int Prefs::GetInt(std::string_view key, int def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    // A value of the other type gives the default too, so HasKey can be true while GetInt returns
    // def.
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
    // Only the first change since the last save sets the time, so steady changes cannot keep
    // putting the save off. With the default delay, changes at 0 ms and 900 ms both go out with
    // the first poll from 1000 ms on.
    if (!m_dirty) m_dirtySince = std::chrono::steady_clock::now();
    m_dirty = true;
}

void Prefs::SetInt(std::string_view key, int v) {
    auto it = m_values.find(key);
    // Writing the value already held leaves the store clean and causes no save. The comparison
    // includes the type, so the number 5 still replaces the text "5".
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
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, the write below fails and
    // reports it.
    fs::create_directories(m_dir, ec);
    std::string error;
    if (!writeFileAtomically(filePath(), jsonText(j, 1), error, beforeRename)) {
        Log::error("Could not save preferences: " + error);
        // The store stays dirty, so a later poll or the destructor tries again.
        return false;
    }
    // Cleared before the call-back, so a change made inside it counts as a new one.
    m_dirty = false;
    if (afterSave) afterSave();
    return true;
}

void Prefs::poll() {
    if (m_dirty && std::chrono::steady_clock::now() - m_dirtySince >= m_delay) Save();
}

}  // namespace scrub
