#include <gtest/gtest.h>

#include "app/script.hpp"
#include "helpers.hpp"
#include "platform/ui/ui_system.hpp"

using namespace scrub;

namespace {

TEST(ScriptTest, LinesThatCannotBeReadNameTheLineAndTheReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait\n", "s.script line 1: wait needs one number that is not negative"},
        {"# comment\n\nwait -1\n", "s.script line 3: wait needs one number that is not negative"},
        {"frames ten\n", "s.script line 1: frames needs one number"},
        {"tap\n", "s.script line 1: tap needs an object or a point"},
        {"release now\n", "s.script line 1: release takes nothing after it"},
        {"drag Duck over 2\n", "s.script line 1: drag needs: drag OBJECT onto OBJECT [over SECONDS]"},
        {"drag Duck onto Place over soon\n", "s.script line 1: drag: 'over' needs a number of seconds"},
        {"hold Duck on Place\n", "s.script line 1: hold needs: hold OBJECT on OBJECT for SECONDS"},
        {"expect colour red\n", "s.script line 1: expect needs one of:"},
        {"expect pref ADS_ENABLED\n", "s.script line 1: expect pref needs a key and a value"},
        {"expect at Duck 10\n", "s.script line 1: expect at needs: expect at OBJECT X Y"},
        {"jump Duck\n", "s.script line 1: unknown step 'jump'"},
        {"clock 30h\n", "s.script line 1: clock needs +N followed by s, m, h or d"},
        {"clock +30y\n", "s.script line 1: clock needs +N"},
        {"clock +nanh\n", "s.script line 1: clock needs +N"},
        {"clock +1e20d\n", "s.script line 1: clock needs +N"},
        {"clock 2024-02-30 10:00:00\n", "s.script line 1: clock needs +N"},
    };
    for (auto& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(s.parse(c.text, "s.script", error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

// A button on a tiny scene, played by a script: taps land, expectations hold or stop the run.
TEST(ScriptTest, PlaysInputAndStopsAtTheFirstUnmetExpectation) {
    World world;
    UiInput ui(world);
    world.inputHandler = [&ui](const std::vector<InputEvent>& e) { ui.handle(e); };
    SceneLoader loader(world);
    ASSERT_TRUE(loader.loadSceneText(R"({"objects": [{"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera",
      "children": [{"name": "Panel", "children": [
        {"name": "Button", "position": [100, 0], "components": [{"type": "BoxCollider", "size": [80, 80, 1]}, {"type": "Probe"},
          {"type": "UIButton", "onClick": [{"target": "/UI Root/Camera/Panel/Light", "method": "Ping"}]}]},
        {"name": "Light", "active": false, "components": [{"type": "Probe"}]}]}]}]}]})",
                                     "scene.json"))
        << loader.error();
    Log::clear();
    Script script;
    std::string error;
    ASSERT_TRUE(script.parse("expect inactive Panel/Light\n"
                             "tap Button\n"
                             "wait 0.5\n"
                             "expect at Button 740 360\n"
                             "expect active Panel/Light\n"
                             "log done\n",
                             "s.script", error))
        << error;
    int frames = 0;
    while (!script.finished() && frames < 200) {
        if (!script.beforeFrame(world)) break;
        world.step(1.0 / 60);
        ++frames;
    }
    // The light was never switched on, so the run stops on line 5 with a clear reason.
    EXPECT_TRUE(script.failed());
    EXPECT_EQ(script.failure(), "s.script line 5: expected 'Panel/Light' to be active, but it is inactive");
    EXPECT_FALSE(Log::contains("script: done"));
    EXPECT_GT(scrub::test::only("Button.").size(), 0u);
}

TEST(ScriptTest, TheClockStepSetsAndMovesTheWallClock) {
    World world;
    Clock clock;
    world.services.clock = &clock;
    Script script;
    std::string error;
    ASSERT_TRUE(script.parse("clock 2024-03-03 14:05:09\nclock +30h\nclock +90s\nclock +2d\nclock +1.5m\n", "s.script", error))
        << error;
    while (!script.finished() && script.beforeFrame(world)) world.step(1.0 / 60);
    ASSERT_FALSE(script.failed()) << script.failure();
    EXPECT_EQ(formatLocalTime(clock.now(), "%Y-%m-%d %H:%M:%S"), "2024-03-06 20:08:09");
}

}  // namespace
