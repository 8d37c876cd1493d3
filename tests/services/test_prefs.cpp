/*
 * Exercises the preference store against real files: what a save leaves on disk, when it happens,
 * and what becomes of a file that cannot be used. The fixture gives each test an empty folder and
 * an empty log. A test then drives a Prefs object, or plants its own prefs.json first, and judges
 * by the folder, the log or a second Prefs opened on the same folder. Where the store has to die
 * midway or might block, it runs in a forked child, and the parent reads the exit status and the
 * files left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/log.hpp"
#include "services/prefs.hpp"

using namespace scrub;
namespace fs = std::filesystem;

namespace {

struct PrefsTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and the test's name make the folder unique, so test programs running side
        // by side do not delete each other's files.
        dir = fs::temp_directory_path() / ("scrub-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run that died before TearDown would otherwise feed old files
        // to the store.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The log is shared by the whole process; without this, a line logged by an earlier test
        // could satisfy a Log::contains check here.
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
    // A second store on the same folder can know these values only from the file, so this checks
    // the escaping of quotes, backslashes and newlines in both directions.
    Prefs again(dir.string());
    EXPECT_EQ(again.GetInt("ADS_ENABLED"), 1);
    EXPECT_EQ(again.GetString("0"), "True");
    EXPECT_EQ(again.GetString("quote"), "a \"b\" \\ c\n");
    EXPECT_EQ(again.GetInt("0", 5), 5);  // a text read as an integer gives the default
    // Loading and reading must not count as changes, or each start would cause a needless save.
    EXPECT_FALSE(again.dirty());
}

TEST_F(PrefsTest, ChangesAreWrittenWithoutAnExplicitSave) {
    Prefs p(dir.string());
    // With no delay the change is due as soon as poll() runs, so the test need not sleep.
    p.setCoalesceDelay(std::chrono::milliseconds(0));
    p.SetInt("DailyBonusIndex", 3);
    // Two changes before one poll: the file has to hold the later value, 4.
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
    // The child stands in for a game that crashes, since a real crash would take the test program
    // with it.
    pid_t child = ::fork();
    if (child == 0) {
        Prefs p(dir.string());
        p.SetInt("GAME_RATED", 0);
        // The hook runs when the new contents are written but not yet renamed into place. _exit
        // skips destructors, so nothing gets a chance to tidy up or save again.
        p.beforeRename = [](const std::string&) { ::_exit(3); };
        p.Save();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 3 proves that the child died inside the hook. A 0 would mean that Save() returned
    // without reaching it, and the comparison below would prove nothing.
    ASSERT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(read(dir / "prefs.json"), before);
    Prefs after(dir.string());
    EXPECT_EQ(after.GetInt("GAME_RATED"), 1);
}

// The browser build copies the folder to lasting storage from afterSave: it must see the new file.
TEST_F(PrefsTest, AfterSaveRunsOnceTheNewFileIsInPlaceAndNotWhenTheSaveFails) {
    // Statics can be used by a lambda without captures. They outlive the test, so they are reset
    // below in case it is repeated in the same process.
    static fs::path file;
    static std::string seen;
    static int calls;
    file = dir / "prefs.json";
    seen.clear();
    calls = 0;
    auto hook = [] {
        ++calls;
        std::ifstream in(file);
        seen.assign(std::istreambuf_iterator<char>(in), {});
    };
    Prefs p(dir.string());
    p.afterSave = hook;
    p.SetInt("ADS_ENABLED", 1);
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(calls, 1);
    EXPECT_NE(seen.find("\"ADS_ENABLED\": 1"), std::string::npos);

    { std::ofstream(dir / "blocker") << "a file where the folder should be"; }
    // A folder cannot be created beneath a regular file, so this store has nowhere to write and
    // Save() must fail; the hook's count then has to stay at 1.
    Prefs blocked((dir / "blocker" / "data").string());
    blocked.afterSave = hook;
    blocked.SetInt("ADS_ENABLED", 1);
    EXPECT_FALSE(blocked.Save());
    EXPECT_EQ(calls, 1);
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // An object cut short, an array at the top level, an array as a value and an empty file all
    // count as damage.
    for (const char* text : {"{\"ADS_ENABLED\": 1", "[1, 2]", "{\"x\": [1]}", ""}) {
        { std::ofstream(dir / "prefs.json") << text; }
        Log::clear();
        Prefs p(dir.string());
        EXPECT_EQ(p.GetInt("ADS_ENABLED"), 0) << text;
        EXPECT_TRUE(Log::contains("is damaged", LogLevel::Error)) << text;
        // The line names the file, where it went and what the game does now.
        EXPECT_TRUE(Log::contains("Preferences file " + (dir / "prefs.json").string() + " is damaged (", LogLevel::Error))
            << text;
        EXPECT_TRUE(Log::contains(
            "); moved aside to " + (dir / "prefs.json.damaged-1").string() + " and starting from defaults",
            LogLevel::Error))
            << text;
        // The kept file must hold the original text unchanged, so that a player's data can still
        // be recovered by hand.
        EXPECT_EQ(read(dir / "prefs.json.damaged-1"), text);
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        // After the damage the store must still be usable, and saving puts a new prefs.json in the
        // place of the one moved aside.
        p.SetInt("ADS_ENABLED", 1);
        EXPECT_TRUE(p.Save());
        // Frees the number, so that the next text is again moved to damaged-1, the name the checks
        // expect.
        fs::remove(dir / "prefs.json.damaged-1");
    }
}

// A value that does not fit the store's integers must not wrap into another, valid-looking one.
TEST_F(PrefsTest, AnIntegerOutsideThirtyTwoBitsIsDamage) {
    // Cut to 32 bits, 4294967297 would become 1, 4294967296 would become 0 and
    // 18446744073709551615 would become -1. 2147483648 and -2147483649 lie just one step outside
    // the range.
    for (const char* big :
         {"4294967297", "4294967296", "18446744073709551615", "2147483648", "-2147483649", "-9223372036854775808"}) {
        std::string text = std::string("{\"ADS_ENABLED\": ") + big + ", \"GAME_RATED\": 1}";
        { std::ofstream(dir / "prefs.json") << text; }
        Log::clear();
        {
            Prefs p(dir.string());
            // HasKey is asked because GetInt would give 0 both for a missing key and for
            // 4294967296 wrapped to 0.
            EXPECT_FALSE(p.HasKey("ADS_ENABLED")) << big;
            EXPECT_TRUE(Log::contains("does not fit a 32-bit integer", LogLevel::Error)) << big;
        }
        EXPECT_EQ(read(dir / "prefs.json.damaged-1"), text) << big;
        fs::remove(dir / "prefs.json.damaged-1");
    }
    { std::ofstream(dir / "prefs.json") << "{\"a\": 2147483647, \"b\": -2147483648}"; }
    // The two limits themselves still fit and must be read exactly.
    Prefs p(dir.string());
    EXPECT_EQ(p.GetInt("a"), 2147483647);
    EXPECT_EQ(p.GetInt("b"), -2147483648);
}

TEST_F(PrefsTest, EachDamagedFileIsKeptUpToTheNewestFive) {
    // Each round damages the file, lets the store move it aside and saves a good one. The numbers
    // go on rising, so after eight rounds 1 to 3 are gone and 4 to 8 remain.
    for (int i = 1; i <= 8; ++i) {
        { std::ofstream(dir / "prefs.json") << "{damaged " << i; }
        Prefs p(dir.string());
        p.SetInt("ADS_ENABLED", 1);
        ASSERT_TRUE(p.Save());
    }
    std::vector<std::string> kept;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.damaged", 0) == 0)
            kept.push_back(e.path().filename().string());
    // Folder iteration has no fixed order. Sorting as text works here because the numbers have a
    // single digit.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"prefs.json.damaged-4", "prefs.json.damaged-5", "prefs.json.damaged-6",
                                              "prefs.json.damaged-7", "prefs.json.damaged-8"}));
    EXPECT_EQ(read(dir / "prefs.json.damaged-8"), "{damaged 8");
}

TEST_F(PrefsTest, AValidStoreLargerThanTheOtherDataFilesIsReadWhole) {
    // 6u << 20 is 6,291,456 bytes, so a size limit below that would turn this valid file into a
    // damaged one.
    std::string big(6u << 20, 'x');
    std::ofstream(dir / "prefs.json") << "{\"ADS_ENABLED\": 1, \"note\": \"" << big << "\"}";
    Prefs p(dir.string());
    EXPECT_EQ(p.GetInt("ADS_ENABLED"), 1);
    EXPECT_EQ(p.GetString("note").size(), big.size());
    EXPECT_FALSE(fs::exists(dir / "prefs.json.damaged-1"));
}

// Anything but a regular file in place of prefs.json is set aside without being opened; run in a
// child with an alarm, so a read that waits shows as a failure instead of a stuck test.
TEST_F(PrefsTest, AFifoADeviceOrAFolderIsSetAsideWithoutWaiting) {
    using Make = void (*)(const fs::path&);
    // Each maker puts one kind of entry at the given path. A failed ASSERT inside a lambda leaves
    // only the lambda, not the test.
    std::vector<std::pair<const char*, Make>> cases = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"link to a fifo",
         [](const fs::path& p) {
             ASSERT_EQ(::mkfifo((p.string() + ".fifo").c_str(), 0600), 0);
             fs::create_symlink(p.string() + ".fifo", p);
         }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (auto& [what, make] : cases) {
        // Starts each case in an empty folder, so the entry set aside is again number 1.
        fs::remove_all(dir);
        fs::create_directories(dir);
        make(dir / "prefs.json");
        pid_t child = ::fork();
        if (child == 0) {
            ::alarm(10);
            Log::clear();
            Prefs p(dir.string());
            // The child gathers its verdict in a bool and passes it on as exit status, because a
            // failed EXPECT in a forked child would not be counted by the parent.
            bool ok = !p.HasKey("ADS_ENABLED") && Log::contains("is damaged", LogLevel::Error);
            p.SetInt("ADS_ENABLED", 1);
            ok = ok && p.Save();
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // If the alarm fires, the child is ended by a signal, WIFEXITED is false and the case
        // fails.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": status " << status;
        // symlink_status looks at the link itself; following it would report on /dev/zero or the
        // fifo instead of on what was moved.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "prefs.json.damaged-1"))) << what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "prefs.json"))) << what;
    }
}

// The temporary file is made afresh: one planted under its name is not written through.
TEST_F(PrefsTest, SavingReplacesAFifoUnderTheTemporaryName) {
    // Opening a fifo for writing normally waits for a reader, and there is none, so a save that
    // reused this entry would hang until the alarm.
    ASSERT_EQ(::mkfifo((dir / "prefs.json.tmp").c_str(), 0600), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        Prefs p(dir.string());
        p.SetInt("GAME_RATED", 1);
        ::_exit(p.Save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(read(dir / "prefs.json").find("\"GAME_RATED\": 1"), std::string::npos);
}

}  // namespace
