#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace scrub {

struct AppOptions {
    bool headless = false;
    int frames = -1;  // headless without a script: 120 when unset
    std::uint32_t seed = 1;
    bool seedGiven = false;  // without --seed a window run draws a fresh seed; headless keeps 1
    std::string dataDir;
    std::string assetsDir;
    std::string screenshot;
    std::string script;
    int monkey = 0;  // --monkey N: N random taps, drags and back keys instead of a script
    int tapper = 0;  // --tapper N: N taps at a child's pace over the final scene and its popups
    std::string scene = "game";  // assets/scene/<scene>.json, or a path (with a '/' or ending in .json)
    bool listClasses = false;  // --classes: print every class scene files can use, and stop
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
    bool fixedNow = false;  // --now: the wall clock starts there and stands still
    std::int64_t now = 0;
    std::string picturesDir;  // where the gallery keeps its albums
    bool help = false;  // --help: print helpText() and stop
    // --size WxH: the headless picture's size in pixels (its shape sets the screen's), or the
    // window's first size; 0 for the default 1280x720.
    int width = 0, height = 0;
};

// Reads the command line; false with a message for the user when it cannot be understood.
bool parseArgs(int argc, char** argv, AppOptions& out, std::string& error);
// The options and every script step, for --help.
std::string helpText();
// Runs the game; returns the process exit status (0 fine, 1 a script expectation failed,
// 2 bad input: scene, script, settings or assets).
int runGame(const AppOptions& opts);

}  // namespace scrub
