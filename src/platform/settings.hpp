#pragma once
#include <map>
#include <string>

namespace scrub {

// The game's few settings (package identifier, feedback address, store link, ad network keys):
// assets/settings.json, then SCRUB_<KEY> environment variables, then --set key=value.
class Settings {
public:
    // Reads the file; false with a reason when it is missing or not a flat object of texts.
    static bool load(const std::string& path, std::string& error);
    static void set(const std::string& key, const std::string& value);
    static std::string get(const std::string& key, const std::string& def = "");
    static void clear();

private:
    static std::map<std::string, std::string>& values();
};

}  // namespace scrub
