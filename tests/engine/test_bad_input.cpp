// Hostile files: nesting deep enough to overflow a recursive parser, pictures that do not exist,
// settings that are not there or not allowed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backends/sdl/desktop_services.hpp"
#include "base/safe_input.hpp"
#include "base/settings.hpp"
#include "support/probe.hpp"

using namespace scrub;
namespace fs = std::filesystem;

namespace {

// Each level opens an object and an array inside it, so the JSON is two deep per level plus one
// for the leaf: 25 levels give 51, 5000 give 10001.
std::string nestedChildren(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
    s += R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

// Puts all the depth into the value of one component field. The brackets start inside an object,
// an array and another object, so the total is levels + 3.
std::string nestedArray(int levels) {
    return R"({"name": "A", "components": [{"type": "Probe", "numbers": )" + std::string(levels, '[') + "1" +
           std::string(levels, ']') + "}]}";
}

// Gives each test an empty folder of its own. The process id and test name in its path keep test
// programs that run at the same time apart.
struct BadInputTest : ::testing::Test {
    World world;
    fs::path dir;
    void SetUp() override {
        // The log is shared by the whole process, so a line left by an earlier test could satisfy
        // a later Log::contains.
        Log::clear();
        dir = fs::temp_directory_path() / ("scrub-bad-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short never reached TearDown, and a later process with the same id
        // would find its files here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        // Settings are static as well: what one test loads or overrides would still be there for
        // the next.
        Settings::clear();
    }
};

// 5,000 levels overflowed the stack of the recursive parsers under the sanitizers.
TEST_F(BadInputTest, DeepNestingIsAnErrorNamingTheFileAndThePlace) {
    // Each text goes in by three ways: as a template text, inside a scene text and from a file on
    // disk. All must stop at the depth limit with a message instead of running out of stack.
    for (const std::string& text : {nestedChildren(5000), nestedArray(5000), nestedChildren(50000)}) {
        SceneLoader t(world);
        EXPECT_FALSE(t.loadTemplateText("deep", text, "deep.json"));
        // rfind with start 0 matches only at the very beginning, so this checks a prefix. The
        // column is left open because it differs from text to text.
        EXPECT_EQ(t.error().rfind("deep.json: line 1, column ", 0), 0u) << t.error();
        EXPECT_NE(t.error().find("nested deeper than 64 levels"), std::string::npos) << t.error();
        SceneLoader s(world);
        EXPECT_FALSE(s.loadSceneText(R"({"objects": [)" + text + "]}", "scene.json"));
        EXPECT_EQ(s.error().rfind("scene.json: line 1, column ", 0), 0u) << s.error();
        const std::string file = (dir / "deep.json").string();
        std::ofstream(file) << text;
        SceneLoader shown(world);
        EXPECT_FALSE(shown.loadSceneOrTemplateFile(file));
        EXPECT_EQ(shown.error().rfind(file + ": line 1, column ", 0), 0u) << shown.error();
    }
    SceneLoader fine(world);
    // 51 levels of JSON stay under the limit of 64, so ordinary nesting still loads.
    EXPECT_TRUE(fine.loadTemplateText("nested", nestedChildren(25), "nested.json")) << fine.error();
    // Brackets inside texts are not nesting.
    std::string where;
    // The escaped quote does not end the text. A scan that took it for the end would count the
    // four brackets behind it and reach depth 5, over the limit of 3.
    EXPECT_TRUE(checkJsonDepth(R"({"a": "[[[[[[[[[[\"[[[["})", 3, where));
    EXPECT_FALSE(checkJsonDepth("{\n [\n  [[", 3, where));
    EXPECT_EQ(where, "line 3, column 4: nested deeper than 3 levels");
}

TEST_F(BadInputTest, TemplatesIncludingEachOtherDeeplyAreAnError) {
    // Each file includes the next, t0 to t1 and so on up to t39 to t40. The chain has an end and
    // no loop, so the depth limit is what must stop it.
    for (int i = 0; i < 40; ++i)
        std::ofstream(dir / ("t" + std::to_string(i) + ".json"))
            << R"({"name": "T", "children": [{"include": "t)" << i + 1 << R"("}]})";
    std::ofstream(dir / "t40.json") << R"({"name": "Leaf"})";
    SceneLoader loader(world);
    EXPECT_FALSE(loader.loadTemplateDir(dir.string()));
    EXPECT_NE(loader.error().find("include: templates nested deeper than 16"), std::string::npos) << loader.error();
}

// Every picture a sprite or a button names is checked at load, as a texture's is.
TEST_F(BadInputTest, APictureNamedByASpriteOrAButtonIsCheckedAtLoad) {
    // Stands in for the real look-up of pictures: it refuses the one name ghost and fills in the
    // reason, which the loader must pass on.
    auto check = [](FieldKind, const std::string& name, std::string& why) {
        if (name == "ghost") {
            why = "picture 'ghost': file not found";
            return false;
        }
        return true;
    };
    for (const char* field : {"UISprite.spriteName", "UIButton.normalSprite", "UIButton.hoverSprite",
                              "UIButton.pressedSprite", "UIButton.disabledSprite"}) {
        std::string f = field;
        // Splits at the dot: UISprite.spriteName gives the type UISprite and the field spriteName.
        std::string type = f.substr(0, f.find('.')), name = f.substr(f.find('.') + 1);
        // The bad picture sits in the third component, behind a sprite and a button whose pictures
        // pass, so the check has to reach every component of the object.
        std::string text = R"({"name": "B", "components": [{"type": "UISprite", "spriteName": "ok"},
            {"type": "UIButton", "normalSprite": "ok"}, {"type": ")" +
                           type + R"(", ")" + name + R"(": "ghost"}]})";
        SceneLoader loader(world);
        loader.assetCheck = check;
        EXPECT_FALSE(loader.loadTemplateText("b", text, "b.json")) << field;
        // The whole message is compared: file, object, component and field, then the reason the
        // check gave.
        EXPECT_EQ(loader.error(), "b.json: B: " + f + ": picture 'ghost': file not found");
    }
    SceneLoader loader(world);
    loader.assetCheck = check;
    EXPECT_TRUE(loader.loadTemplateText("b", R"({"name": "B", "components": [{"type": "UISprite", "spriteName": ""},
        {"type": "UIButton", "normalSprite": "ok", "pressedSprite": ""}]})",
                                        "b.json"))
        << loader.error();
}

TEST_F(BadInputTest, SettingsTakeOnlyKnownKeysAndDeclaredChoices) {
    std::ofstream(dir / "settings.json") << R"({"storeLink": "market://x", "mode": "ready"})";
    // Declared before the load, because load itself refuses values outside the declared choices.
    Settings::declareChoices("mode", {"ready", "notready"});
    std::string error;
    ASSERT_TRUE(Settings::load((dir / "settings.json").string(), error)) << error;
    EXPECT_TRUE(Settings::override("mode", "notready", error)) << error;
    EXPECT_EQ(Settings::get("mode"), "notready");
    // No choices were declared for storeLink, so any text will do.
    EXPECT_TRUE(Settings::override("storeLink", "anything", error)) << error;

    EXPECT_FALSE(Settings::override("moed", "ready", error));
    // The known keys are listed in alphabetical order, not in the order of the file.
    EXPECT_EQ(error.rfind("--set: no setting named 'moed' (known: mode, storeLink)", 0), 0u) << error;
    EXPECT_FALSE(Settings::override("mode", "sometimes", error));
    EXPECT_EQ(error, "--set mode: 'sometimes' is not a value of mode (one of: ready, notready)");
    // A refused override leaves the earlier value in place.
    EXPECT_EQ(Settings::get("mode"), "notready");

    // The environment and the file are held to the same choices.
    ::setenv("SCRUB_MODE", "maybe", 1);
    // The file still says ready, so only the variable can make this load fail.
    EXPECT_FALSE(Settings::load((dir / "settings.json").string(), error));
    ::unsetenv("SCRUB_MODE");
    EXPECT_NE(error.find("mode (from SCRUB_MODE): 'maybe' is not a value of mode"), std::string::npos) << error;
    std::ofstream(dir / "settings.json") << R"({"mode": "never"})";
    EXPECT_FALSE(Settings::load((dir / "settings.json").string(), error));

    std::ofstream(dir / "settings.json") << std::string(100000, '[');
    EXPECT_FALSE(Settings::load((dir / "settings.json").string(), error));
    // The line holds nothing but opening brackets, so the first one over the limit of 64 is at
    // column 65.
    EXPECT_NE(error.find("settings.json: line 1, column 65: nested deeper than 64 levels"), std::string::npos) << error;
    EXPECT_FALSE(Settings::load(dir.string(), error));
    EXPECT_NE(error.find("cannot be read: it is a folder"), std::string::npos) << error;
}

// A FIFO in place of the notification store is set aside, never waited on (a child with an alarm
// shows a wait as a failure instead of a stuck test).
TEST_F(BadInputTest, AFifoInPlaceOfTheNotificationStoreIsSetAside) {
    ASSERT_EQ(::mkfifo((dir / "notifications.json").c_str(), 0600), 0);
    // Opening a FIFO to read normally blocks until someone opens it to write, which nobody does
    // here. The child takes that risk, and it leaves by _exit so that it never runs the fixture's
    // TearDown or the rest of the tests.
    pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        // The log is checked in the child, since its memory is a copy the parent never sees.
        DesktopNotifier n(dir.string());
        ::_exit(n.pending().empty() && Log::contains("is damaged (it is a FIFO)") ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by the alarm did not exit by itself, so WIFEXITED is false; exit code 1 means
    // a wrong answer without a wait.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::exists(dir / "notifications.json.damaged-1"));
}

}  // namespace
