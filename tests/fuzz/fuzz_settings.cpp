// The settings reader. Input: a first line KEY=VALUE given as --set, then the text of settings.json.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "base/settings.hpp"
#include "fuzz_common.hpp"

using namespace scrub;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::initOnce();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t nl = text.find('\n');
    // Without a line break the whole input is the override and the file is empty; "a=b\n{}" gives
    // "a=b" and "{}".
    std::string set = nl == std::string::npos ? text : text.substr(0, nl);
    std::string file = nl == std::string::npos ? std::string() : text.substr(nl + 1);
    auto dir = fuzz::scratch("settings");
    { std::ofstream(dir / "settings.json", std::ios::binary) << file; }
    // Settings are shared by the whole process, so they are cleared before and after, or one
    // input's override would reach the next.
    Settings::clear();
    std::string error;
    if (Settings::load((dir / "settings.json").string(), error)) {
        std::size_t eq = set.find('=');
        // The first '=' splits, so "a=b=c" sets "a" to "b=c". A refused override is fine, but an
        // accepted one must read back unchanged.
        if (eq != std::string::npos && Settings::override(set.substr(0, eq), set.substr(eq + 1), error) &&
            Settings::get(set.substr(0, eq)) != set.substr(eq + 1))
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    Settings::clear();
    return 0;
}
