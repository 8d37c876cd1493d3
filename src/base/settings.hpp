#pragma once
#include <map>
#include <string>
#include <vector>

namespace scrub {

// The game's few settings (package identifier, feedback address, store link, ad network keys):
// assets/settings.json, then SCRUB_<KEY> environment variables, then --set key=value.
class Settings {
public:
    // Reads the file; false with a reason when it is missing or not a flat object of texts.
    static bool load(const std::string& path, std::string& error);
    static void set(const std::string& key, const std::string& value);
    // A setting that only takes one of a few values; checked when it is read or overridden.
    static void declareChoices(const std::string& key, std::vector<std::string> choices);
    // --set KEY=VALUE: false with a reason for a key the file does not have or a value outside the
    // setting's choices.
    static bool override(const std::string& key, const std::string& value, std::string& error);
    static std::string get(const std::string& key, const std::string& def = "");
    static void clear();

private:
    static std::map<std::string, std::string>& values();
    static std::map<std::string, std::vector<std::string>>& choices();
    static bool allowed(const std::string& key, const std::string& value, std::string& error);
};

}  // namespace scrub
