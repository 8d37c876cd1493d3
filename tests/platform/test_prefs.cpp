/*
 * Checks the preference store against a real directory: values must come back in a second Prefs
 * built on the same path, a write cut off before its rename must leave the old prefs.json, and
 * damaged text must be set aside. Each test gets a directory named after the process id and the
 * test, which SetUp empties and TearDown removes. The log is shared between tests, so SetUp clears
 * it too.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

using namespace scrub;
namespace fs = std::filesystem;

namespace {

struct PrefsTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("scrub-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::clear();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        Prefs p(dir.string());
        EXPECT_EQ(p.GetInt("ADS_ENABLED"), 0);
        EXPECT_EQ(p.GetString("GameLastOpened", "never"), "never");
        p.SetInt("ADS_ENABLED", 1);
        p.SetString("0", "True");
        p.SetString("quote", "a \"b\" \\ c\n");
        EXPECT_TRUE(p.Save());
    }
    Prefs again(dir.string());
    EXPECT_EQ(again.GetInt("ADS_ENABLED"), 1);
    EXPECT_EQ(again.GetString("0"), "True");
    EXPECT_EQ(again.GetString("quote"), "a \"b\" \\ c\n");
    EXPECT_EQ(again.GetInt("0", 5), 5);  // a text read as an integer gives the default
    EXPECT_FALSE(again.dirty());
}

TEST_F(PrefsTest, ChangesAreWrittenWithoutAnExplicitSave) {
    Prefs p(dir.string());
    // With no delay for gathering changes, the next poll() can write at once, so the test does not
    // depend on the clock.
    p.setCoalesceDelay(std::chrono::milliseconds(0));
    p.SetInt("DailyBonusIndex", 3);
    p.SetInt("DailyBonusIndex", 4);
    p.poll();
    EXPECT_NE(read(dir / "prefs.json").find("\"DailyBonusIndex\": 4"), std::string::npos);
}

TEST_F(PrefsTest, ACrashBetweenWriteAndRenameKeepsTheOldFile) {
    {
        Prefs p(dir.string());
        p.SetInt("GAME_RATED", 1);
        ASSERT_TRUE(p.Save());
    }
    std::string before = read(dir / "prefs.json");
    pid_t child = ::fork();
    if (child == 0) {
        Prefs p(dir.string());
        p.SetInt("GAME_RATED", 0);
        // _exit() skips destructors and exit handlers, so the child stops dead at this point. Code
        // 3 tells the parent that the hook ran; 0 would mean Save() came back without it.
        p.beforeRename = [](const std::string&) { ::_exit(3); };
        p.Save();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(read(dir / "prefs.json"), before);
    Prefs after(dir.string());
    EXPECT_EQ(after.GetInt("GAME_RATED"), 1);
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    for (const char* text : {"{\"ADS_ENABLED\": 1", "[1, 2]", "{\"x\": [1]}", ""}) {
        { std::ofstream(dir / "prefs.json") << text; }
        Log::clear();
        Prefs p(dir.string());
        EXPECT_EQ(p.GetInt("ADS_ENABLED"), 0) << text;
        EXPECT_TRUE(Log::contains("is damaged", LogLevel::Error)) << text;
        EXPECT_EQ(read(dir / "prefs.json.damaged"), text);
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        // The store must stay usable after the damage. The file saved here is overwritten at the
        // start of the next round.
        p.SetInt("ADS_ENABLED", 1);
        EXPECT_TRUE(p.Save());
    }
}

}  // namespace
