/*
 * Keeps one process-wide table of text settings, filled from a JSON file whose entries the
 * environment can override. Later writes win, so explicit set() calls belong after load().
 */
#include "platform/settings.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace scrub {

// Built on first use, so it is ready even for calls made during static initialisation. Nothing
// locks it.
std::map<std::string, std::string>& Settings::values() {
    static std::map<std::string, std::string> v;
    return v;
}

bool Settings::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(ss.str());
    } catch (const std::exception& e) {
        error = path + ": not valid JSON: " + e.what();
        return false;
    }
    if (!j.is_object()) {
        error = path + ": expected an object of texts";
        return false;
    }
    // Gathered aside first, so a bad entry leaves the table untouched.
    std::map<std::string, std::string> read;
    for (auto& [k, v] : j.items()) {
        if (!v.is_string()) {
            error = path + ": " + k + ": expected a text";
            return false;
        }
        // The key "store" is overridden by SCRUB_STORE, even when that is set but empty. Only keys
        // present in the file are looked up.
        std::string env = "SCRUB_";
        for (char c : k) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const char* over = std::getenv(env.c_str());
        read[k] = over ? over : v.get<std::string>();
    }
    // Merges: keys this file lacks keep their earlier values.
    for (auto& [k, v] : read) values()[k] = v;
    return true;
}

void Settings::set(const std::string& key, const std::string& value) { values()[key] = value; }

std::string Settings::get(const std::string& key, const std::string& def) {
    auto it = values().find(key);
    return it == values().end() ? def : it->second;
}

void Settings::clear() { values().clear(); }

}  // namespace scrub
