#pragma once
// Shared set-up of the fuzz targets: the real class registry, a quiet log, a scratch folder.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_classes.hpp"
#include "base/log.hpp"
#include "ui/engine_classes.hpp"

namespace scrub::fuzz {

inline void initOnce() {
    static bool done = [] {
        registerEngineClasses();
        registerGameClasses();
        Log::setEcho(false);
        Log::setCapacity(1000);
        return true;
    }();
    (void)done;
}

// An empty folder of this process, made afresh for each input.
inline std::filesystem::path scratch(const char* what) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("scrub-fuzz-" + std::string(what) + "-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace scrub::fuzz
