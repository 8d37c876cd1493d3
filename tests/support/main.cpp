#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/game_classes.hpp"
#include "base/log.hpp"
#include "support/probe.hpp"
#include "ui/engine_classes.hpp"

namespace {
namespace fs = std::filesystem;

// Every test process gets a temporary folder of its own, made with mkdtemp and handed to the tests
// (and to what they start) as TMPDIR: names fixed in a test cannot meet another run's or another
// user's, and whatever a test leaves, or writes after its tear-down, goes with the folder.
bool makeRunFolder(fs::path& out) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        std::fprintf(stderr, "tests: no temporary folder: %s\n", ec.message().c_str());
        return false;
    }
    std::string name = (base / "scrub-tests.XXXXXX").string();
    if (!::mkdtemp(name.data())) {
        std::fprintf(stderr, "tests: cannot make a folder under %s: %s\n", base.c_str(), std::strerror(errno));
        return false;
    }
    out = name;
    ::setenv("TMPDIR", name.c_str(), 1);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    // SDL's drivers that need no display or sound card, set here rather than as a CTest property:
    // gtest_discover_tests splits a property's value at each semicolon, so of two variables only
    // the first reached the tests; and a test program run by hand gets them too.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    fs::path runFolder;
    if (!makeRunFolder(runFolder)) return 1;
    scrub::registerEngineClasses();
    scrub::registerGameClasses();
    scrub::test::registerTestClasses();
    // Expected error lines would drown the report; tests read the log sink instead.
    scrub::Log::setEcho(false);
    int status = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(runFolder, ec);
    if (ec) std::fprintf(stderr, "tests: cannot remove %s: %s\n", runFolder.c_str(), ec.message().c_str());
    return status;
}
