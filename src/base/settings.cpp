/*
 * Loads settings from a JSON object, lets the environment and the command line replace them, and
 * answers lookups by key. Values and permitted choices sit in two maps shared by the whole
 * program. Declare choices before load or override, since values already stored are not checked
 * again.
 */
#include "base/settings.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "base/safe_input.hpp"

namespace scrub {

std::map<std::string, std::string>& Settings::values() {
    // Built on first use, so code that runs before main can call it too.
    static std::map<std::string, std::string> v;
    return v;
}

std::map<std::string, std::vector<std::string>>& Settings::choices() {
    static std::map<std::string, std::vector<std::string>> c;
    return c;
}

void Settings::declareChoices(const std::string& key, std::vector<std::string> list) {
    choices()[key] = std::move(list);
}

// A key with no declared choices takes any value; otherwise the value must match one of them
// exactly, including case.
bool Settings::allowed(const std::string& key, const std::string& value, std::string& error) {
    auto it = choices().find(key);
    if (it == choices().end() || std::find(it->second.begin(), it->second.end(), value) != it->second.end())
        return true;
    std::string list;
    for (auto& c : it->second) list += (list.empty() ? "" : ", ") + c;
    error = quoteCut(value) + " is not a value of " + key + " (one of: " + list + ")";
    return false;
}

bool Settings::load(const std::string& path, std::string& error) {
    std::string text, why;
    if (readRegularFile(path, kMaxDataFileBytes, text, why) != ReadStatus::Ok) {
        error = path + ": cannot be read: " + why;
        return false;
    }
    if (!checkJsonDepth(text, kMaxJsonDepth, why)) {
        error = path + ": " + why;
        return false;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        error = path + ": not valid JSON: " + e.what();
        return false;
    }
    if (!j.is_object()) {
        error = path + ": expected an object of texts";
        return false;
    }
    // Values gather here and are stored only after the last one passes, so a failed load leaves
    // the earlier settings as they were.
    std::map<std::string, std::string> read;
    for (auto& [k, v] : j.items()) {
        if (!v.is_string()) {
            error = path + ": " + k + ": expected a text";
            return false;
        }
        // Only keys present in the file are looked up: 'adKey' would read SCRUB_ADKEY. A variable
        // that is set but empty still replaces the file's value.
        std::string env = "SCRUB_";
        for (char c : k) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const char* over = std::getenv(env.c_str());
        read[k] = over ? over : v.get<std::string>();
        if (!allowed(k, read[k], why)) {
            error = path + ": " + k + (over ? " (from " + env + ")" : "") + ": " + why;
            return false;
        }
    }
    for (auto& [k, v] : read) values()[k] = v;
    return true;
}

// Skips the checks that load and override make: any key and any value are stored.
void Settings::set(const std::string& key, const std::string& value) { values()[key] = value; }

bool Settings::override(const std::string& key, const std::string& value, std::string& error) {
    if (values().find(key) == values().end()) {
        std::string known;
        for (auto& [k, v] : values()) known += (known.empty() ? "" : ", ") + k;
        error = "--set: no setting named " + quoteCut(key) + " (known: " + known + ")";
        return false;
    }
    if (!allowed(key, value, error)) {
        error = "--set " + key + ": " + error;
        return false;
    }
    values()[key] = value;
    return true;
}

std::string Settings::get(const std::string& key, const std::string& def) {
    auto it = values().find(key);
    return it == values().end() ? def : it->second;
}

// Empties the values only; declared choices stay in force.
void Settings::clear() { values().clear(); }

}  // namespace scrub
