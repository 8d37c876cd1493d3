/*
 * Tests the script player from the outside: a text goes into Script::parse, which accepts it whole
 * or gives a message with the line at fault, and beforeFrame then plays the steps against a World.
 * Where steps take time, the test calls beforeFrame ahead of each world.step until the script
 * finishes or fails. Results are read from failure(), from the log, from the Probe journal and
 * from the recording services. Scenes are JSON with the origin at the centre and y upwards, while
 * expected messages give top-left corners in a 1280x720 area with y downwards, so a button at
 * 100,0 is at 740,360.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/script.hpp"
#include "backends/headless/recording_services.hpp"
#include "engine/audio.hpp"
#include "services/outbox.hpp"
#include "services/prefs.hpp"
#include "support/probe.hpp"
#include "support/test_world.hpp"
#include "ui/button.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"

using namespace scrub;
using namespace std::string_literals;

namespace {

// Nothing here has a World, so whatever these messages report is found by parse alone. That
// includes the unknown state in push Nowhere, since state names can be checked without a scene.
// Object names cannot: a step that names a missing object parses well and fails only when it is
// played, as the tests on quoted paths show.
TEST(ScriptTest, LinesThatCannotBeReadNameTheLineAndTheReason) {
    struct Case {
        // A std::string, because two of the texts hold a NUL byte. Together with the s suffix on
        // those literals it keeps the full length; a const char* would end at the NUL and hand
        // parse a shorter text.
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"wait\n", "s.script line 1: wait needs one number of seconds from 0 to 86400"},
        {"# comment\n\nwait -1\n", "s.script line 3: wait needs one number of seconds"},
        {"wait nan\n", "s.script line 1: wait needs one number of seconds"},
        {"wait inf\n", "s.script line 1: wait needs one number of seconds"},
        {"frames ten\n", "s.script line 1: frames needs one whole number"},
        {"frames 1e12\n", "s.script line 1: frames needs one whole number"},
        {"frames 99999999999999999999\n", "s.script line 1: frames needs one whole number"},
        {"steps 2.5\n", "s.script line 1: steps needs one whole number"},
        {"steps\n", "s.script line 1: steps needs one whole number"},
        {"press 1e9 10\n", "s.script line 1: press: the point is far outside the screen"},
        {"push\n", "s.script line 1: push needs one state name"},
        {"push Nowhere\n", "s.script line 1: push: no state 'Nowhere'"},
        {"drag Duck onto Place over inf\n", "s.script line 1: drag: 'over' needs a number of seconds"},
        {"expect volume 2\n", "s.script line 1: expect volume needs a number from 0 to 1"},
        {"expect sound pop at\n", "s.script line 1: expect sound needs: expect sound CLIP [at SECONDS]"},
        {"expect sound pop at -1\n", "s.script line 1: expect sound needs"},
        {"expect sound pop soon\n", "s.script line 1: expect sound needs"},
        {"expect notification 2222 28800\n",
         "s.script line 1: expect notification needs: expect notification ID DELAY"},
        {"expect notification 99999999999 1 \"T\"\n", "s.script line 1: expect notification needs"},
        {"expect notification 2222 -5 \"T\"\n", "s.script line 1: expect notification needs"},
        {"expect notification 2222 8h \"T\"\n", "s.script line 1: expect notification needs"},
        {"expect picture Duck\n", "s.script line 1: expect picture needs: expect picture OBJECT NAME"},
        {"expect size Duck 10\n", "s.script line 1: expect size needs: expect size OBJECT WIDTH HEIGHT"},
        {"expect size Duck -1 10\n", "s.script line 1: expect size needs"},
        {"expect alpha Duck 1.5\n",
         "s.script line 1: expect alpha needs: expect alpha OBJECT VALUE (a number from 0 to 1)"},
        {"expect alpha Duck nan\n", "s.script line 1: expect alpha needs"},
        {"expect progress Bar\n", "s.script line 1: expect progress needs"},
        {"expect count log Found\n", "s.script line 1: expect count needs: expect count log TEXT N"},
        {"expect text Name Bath Tub\n", "s.script line 1: expect text needs: expect text OBJECT \"TEXT\""},
        {"expect count log Found many\n", "s.script line 1: expect count needs"},
        {"expect count Found 2\n", "s.script line 1: expect count needs"},
        {"expect count sound pop two words 2\n",
         "s.script line 1: expect count needs: expect count log TEXT N, or expect count sound CLIP N"},
        {"expect rotation Duck\n", "s.script line 1: expect rotation needs: expect rotation OBJECT DEGREES"},
        {"expect rotation Duck 1e9\n", "s.script line 1: expect rotation needs"},
        {"expect pref \"Some Key\n", "s.script line 1: a double quote is not closed"},
        {"expect pref \"Some Key\"\n", "s.script line 1: expect pref needs a key and a value"},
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
        // Numbers that used to pass and then abort the run or never end.
        {"frames nan\n", "s.script line 1: frames needs one whole number"},
        {"frames inf\n", "s.script line 1: frames needs one whole number"},
        {"frames 3000000000\n", "s.script line 1: frames needs one whole number"},
        {"expect volume 1e40\n", "s.script line 1: expect volume needs a number from 0 to 1"},
        {"expect at Duck 1e40 0\n", "s.script line 1: expect at needs"},
        {"wait 1e308\n", "s.script line 1: wait needs one number of seconds"},
        {"hold Duck on Place for inf\n", "s.script line 1: hold needs"},
        {"drag Duck onto Place over 1e308\n", "s.script line 1: drag: 'over' needs a number of seconds"},
        {"\xEF\xBB\xBFjump\n", "s.script line 1: unknown step 'jump'"},
        {"clock 2024-02-30 10:00:00\n", "s.script line 1: clock needs +N"},
        // Words a check would have left unread.
        {"expect state MainMenu Settings\n", "s.script line 1: expect state needs one state name"},
        {"expect stack MainMenu, Settings\n", "s.script line 1: expect stack needs one list of states"},
        {"expect nopref Some Key\n", "s.script line 1: expect nopref needs one key (quote a key with spaces)"},
        {"expect text Card/Name \"Bath\" Tub\n", "s.script line 1: expect text needs"},
        // Quotes surround whole words; a quoted keyword is part of a path, not the keyword.
        {"tap Card/\"Name\"\n", "s.script line 1: a double quote inside a word: quote the whole word"},
        {"expect log \"Found\"a\n", "s.script line 1: a closing double quote must end its word"},
        {"drag Duck \"onto\" Place\n", "s.script line 1: drag needs: drag OBJECT onto OBJECT"},
        {"hold Duck on Place \"for\" 1\n", "s.script line 1: hold needs"},
        {"expect count \"log\" Found 2\n", "s.script line 1: expect count needs"},
        {"\"wait\" 1\n", "s.script line 1: unknown step 'wait'"},
        {"expect \"state\" MainMenu\n", "s.script line 1: expect needs one of: state, stack, active"},
        {"screenshot\n", "s.script line 1: screenshot needs a file name"},
        // The data folder itself is no file it holds.
        {"expect file \"\"\n", "s.script line 1: expect file needs a file name"},
        {"screenshot \"\"\n", "s.script line 1: screenshot needs a file name"},
        // The system would stop reading the name at the NUL: another file.
        {"expect file prefs.json\0.png\n"s, "s.script line 1: expect file: a file name cannot hold a NUL byte"},
        {"screenshot \"shot\0 menu.png\"\n"s, "s.script line 1: screenshot: a file name cannot hold a NUL byte"},
        {"tap 1e9 10\n", "s.script line 1: tap: the point is far outside the screen"},
    };
    // A new Script and a new error string for each text, so a message left by one case cannot
    // satisfy the next.
    for (auto& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(s.parse(c.text, "s.script", error)) << c.text;
        // rfind with position 0 can only match at the start, so this asks whether the message
        // begins with the expected text. That lets a case quote just the part that matters: the
        // first wait case spells out the allowed range and the later ones stop before it. A case
        // that must pin the ending too has to give the whole message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
    // A byte-order mark before the first step is not part of it.
    Script bom;
    std::string error;
    // The table above holds the other half of this rule: with the same three bytes in front, jump
    // is reported as 'jump', without the mark in the name.
    EXPECT_TRUE(bom.parse("\xEF\xBB\xBFwait 1\n", "s.script", error)) << error;
}

// One tokenizer for every step: blanks separate words, quotes group them and are dropped, a #
// outside quotes ends the line.
TEST(ScriptTest, QuotesGroupWordsTheSameWayInEveryLine) {
    // Each row gives the words expected from one line and whether each was quoted. The flag
    // matters because a quoted word is never taken for a keyword. Inside quotes a backslash
    // escapes a quote or another backslash and otherwise stays, so \n remains two characters;
    // outside quotes backslashes are plain text, which keeps a path such as C:\shots\a.png whole.
    // An empty pair of quotes is still a word, and a # right after a closing quote starts a
    // comment.
    const struct {
        const char* line;
        std::vector<std::pair<std::string, bool>> words;  // text, quoted
    } cases[] = {
        {"tap  Off   Button\t", {{"tap", false}, {"Off", false}, {"Button", false}}},
        {"expect text \"Card/Item Name\" \"Bath  Tub\"",
         {{"expect", false}, {"text", false}, {"Card/Item Name", true}, {"Bath  Tub", true}}},
        {"log \"a # b\" # a comment", {{"log", false}, {"a # b", true}}},
        {"log \"say \\\"hi\\\" \\\\ \\n\"", {{"log", false}, {"say \"hi\" \\ \\n", true}}},
        {"screenshot C:\\shots\\a.png", {{"screenshot", false}, {"C:\\shots\\a.png", false}}},
        {"expect pref \"\" x", {{"expect", false}, {"pref", false}, {"", true}, {"x", false}}},
        {"drag \"on\"#x", {{"drag", false}, {"on", true}}},
        {"   # only a comment", {}},
    };
    for (auto& c : cases) {
        std::vector<Script::Word> words;
        std::string why;
        // An assertion rather than an expectation, since after a refused line there are no words
        // worth comparing.
        ASSERT_TRUE(Script::tokenize(c.line, words, why)) << c.line << ": " << why;
        std::vector<std::pair<std::string, bool>> got;
        // Copied into pairs so that the comparison and the printout on a mismatch use standard
        // types and ask nothing of Script::Word.
        for (auto& w : words) got.emplace_back(w.text, w.quoted);
        EXPECT_EQ(got, c.words) << c.line;
    }
}

// A button on a tiny scene, played by a script: taps land, expectations hold or stop the run.
TEST(ScriptTest, PlaysInputAndStopsAtTheFirstUnmetExpectation) {
    // The Light is inactive and carries only a Probe, and the button's click calls Ping on it.
    // Ping does not switch it on, so the script's fifth line is sure to fail, while the lines
    // before it have to hold for the run to get that far.
    World world;
    UiInput ui(world);
    // This carries the events of the script's tap from the world to the UI. The lambda holds ui by
    // reference, so ui must live as long as the world is stepped.
    world.inputHandler = [&ui](const std::vector<InputEvent>& e) { ui.handle(e); };
    SceneLoader loader(world);
    ASSERT_TRUE(loader.loadSceneText(R"({"objects": [{"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera",
      "children": [{"name": "Panel", "children": [
        {"name": "Button", "position": [100, 0], "components": [{"type": "BoxCollider", "size": [80, 80, 1]}, {"type": "Probe"},
          {"type": "UIButton", "onClick": [{"target": "/UI Root/Camera/Panel/Light", "method": "Ping"}]}]},
        {"name": "Light", "active": false, "components": [{"type": "Probe"}]}]}]}]}]})",
                                     "scene.json"))
        << loader.error();
    // The log is not part of the World, so lines from earlier tests would still be in it. The
    // check below that the script's own log line is absent needs a clean start.
    Log::clear();
    Script script;
    std::string error;
    ASSERT_TRUE(
        script.parse("expect inactive Panel/Light\n"
                     "tap Button\n"
                     "wait 0.5\n"
                     "expect at Button 740 360\n"
                     "expect active Panel/Light\n"
                     "log done\n",
                     "s.script", error))
        << error;
    int frames = 0;
    // The limit of 200 frames, a little over 3 s, keeps a script that never finishes from hanging
    // the test. The 0.5 s wait takes about 30 of them. beforeFrame returns false once a step has
    // failed, which ends the loop before another world step.
    while (!script.finished() && frames < 200) {
        if (!script.beforeFrame(world)) break;
        world.step(1.0 / 60);
        ++frames;
    }
    // The light was never switched on, so the run stops on line 5 with a clear reason.
    EXPECT_TRUE(script.failed());
    EXPECT_EQ(script.failure(), "s.script line 5: expected 'Panel/Light' to be active, but it is inactive");
    EXPECT_FALSE(Log::contains("script: done"));
    // The button has a Probe of its own, and a journal with entries for it shows that the tap
    // arrived at the object, not merely that the step was read.
    EXPECT_GT(scrub::test::only("Button.").size(), 0u);
}

// A small panel of widgets with recording services, for the expectations on what the game shows,
// plays and hands out.
struct ScriptWorld : ::testing::Test {
    // The order of these members matters. world.services keeps pointers to the recorders and ui
    // and loader are built on world, and C++ destroys members in reverse order, so ui and loader
    // go first, then the world, and the services last. Moving a service below world would leave
    // the world with a dangling pointer while it is destroyed.
    RecordingAudio audio;
    Prefs prefs{""};
    Clock clock;
    RecordingUrlOpener opener;
    RecordingNotifier notifier;
    Outbox outbox{""};
    World world;
    UiInput ui{world};
    SceneLoader loader{world};

    void SetUp() override {
        Services& s = world.services;
        s.audio = &audio;
        // Plays are stamped with the world's time instead of real time, so a sound played after 60
        // frames is at 1.0 s on a machine of any speed.
        audio.gameTime = [this] { return world.time(); };
        s.prefs = &prefs;
        s.clock = &clock;
        s.urlOpener = &opener;
        s.notifier = &notifier;
        s.outbox = &outbox;
        world.inputHandler = [this](const std::vector<InputEvent>& e) { ui.handle(e); };
        // Several names are chosen to be awkward. Off Button and Item Name contain a space, and
        // Duck on Shelf also contains the word that splits the two objects of a hold step. Duck
        // and Duck on Shelf show the same picture at different sizes, 120x90 and 60x40, so a size
        // check tells which of them a path found.
        ASSERT_TRUE(loader.loadSceneText(R"({"objects": [{"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera",
          "children": [{"name": "Panel", "children": [
            {"name": "Button", "position": [100, 0], "components": [{"type": "BoxCollider", "size": [80, 80, 1]},
              {"type": "UIButton", "onClick": [{"target": "/UI Root/Camera/Panel/Light", "method": "Ping"}]}]},
            {"name": "Off Button", "position": [-300, 0], "components": [{"type": "BoxCollider", "size": [80, 80, 1]}, {"type": "UIButton"}]},
            {"name": "Duck", "components": [{"type": "UITexture", "mainTexture": "duck", "width": 120, "height": 90}]},
            {"name": "Star", "components": [{"type": "UISprite", "spriteName": "star_full"}]},
            {"name": "Bar", "components": [{"type": "UIProgressBar"}]},
            {"name": "Name", "components": [{"type": "UILabel", "text": "Bath Tub"}]},
            {"name": "Light", "components": [{"type": "Probe"}]},
            {"name": "Duck on Shelf", "position": [0, 100], "components": [{"type": "UITexture", "mainTexture": "duck", "width": 60, "height": 40}]},
            {"name": "Foam Bar", "components": [{"type": "UIProgressBar"}]},
            {"name": "Item Name", "components": [{"type": "UILabel", "text": "Bath Tub"}]}]}]}]}]})",
                                         "scene.json"))
            << loader.error();
        // Log and journal are shared by the tests of the whole process. They are cleared after
        // loading, so that counts in a test start at zero and leave out whatever loading the scene
        // wrote.
        Log::clear();
        test::Probe::journal().clear();
    }
    // The result of resolve is dereferenced at once, so the path must name an object of the scene
    // above.
    GameObject& obj(const char* path) { return *Script::resolve(world, path); }

    // Runs the script to its end or its first failure; the failure, or "" when it all held.
    std::string run(const std::string& text) {
        // A new Script for each call, but the same world: time, log, journal and changed objects
        // carry over from one run to the next within a test. A text that does not parse comes back
        // with the prefix parse:, so it cannot be mistaken for a step that failed while playing.
        // The bound of 2000 frames is about 33 s of game time, and scripts given here have to end
        // within it.
        Script script;
        std::string error;
        if (!script.parse(text, "s.script", error)) return "parse: " + error;
        // As the game's loop: the script finishes before the frame it no longer needs.
        for (int frames = 0; frames < 2000; ++frames) {
            // beforeFrame goes first because it is what plays the steps and may finish the script.
            // Leaving the loop at that point means no world step follows the last script step,
            // which the exact count in the test of steps depends on.
            if (!script.beforeFrame(world) || script.finished()) break;
            world.step(1.0 / 60);
        }
        return script.failure();
    }
};

// The state is set by hand first, then one script lists expectations that all hold, and after it
// each wrong expectation runs as a script of its own, because a script stops at its first failure
// and would never reach the second.
TEST_F(ScriptWorld, EveryOutputCanBeCheckedAndAWrongExpectationSaysWhatItFound) {
    obj("Panel/Off Button").GetComponent<UIButton>()->setIsEnabled(false);
    obj("Panel/Duck").GetComponent<UITexture>()->setAlpha(0.25f);
    obj("Panel/Bar").GetComponent<UIProgressBar>()->setValue(0.6f);
    // The script expects -12.3 and holds, so the rotation check allows a small difference; here it
    // is 0.2 degrees. The wrong case asks for 12.5, which shows that the sign counts.
    obj("Panel/Duck").localRotation.z = -12.5f;
    prefs.SetString("Some Key", "two  words");
    // At 1/60 s a frame this brings the world to 1.0 s, the time the sound below is then recorded
    // at. Playing it before these frames would break both checks that name a time.
    world.runFrames(60);
    audio.playOneShot("pop", 1);
    world.services.openUrl("market://details?id=com.scrub.two");
    NotificationRequest r;
    r.id = 2222;
    r.delaySeconds = 28800;
    r.title = "Scrubtopia";
    world.services.scheduleNotification(r);
    // The id stays 2222, so this is a second request for the same notification. The expectations
    // are judged against this later one, 60 s and Later: asking for the first one's 28800 s and
    // Scrubtopia has to fail.
    r.delaySeconds = 60;
    r.title = "Later";
    world.services.scheduleNotification(r);
    // The second line contains the first as a part, and count log counts the lines that contain
    // the text, so Found a duck is expected twice.
    Log::info("Found a duck");
    Log::info("Found a duck again");

    EXPECT_EQ(run("expect picture Duck duck\n"
                  "expect picture Panel/Star star_full\n"
                  "expect size Duck 120 90\n"
                  "expect alpha Duck 0.25\n"
                  "expect progress Bar 0.6\n"
                  "expect text Name \"Bath Tub\"\n"
                  "expect enabled Button\n"
                  "expect disabled Off Button\n"
                  "expect sound pop\n"
                  "expect sound pop at 1.0\n"
                  "expect opened market://details?id=com.scrub.two\n"
                  "expect notification 2222 60 \"Later\"\n"
                  "expect count log \"Found a duck\" 2\n"
                  "expect count log nobody 0\n"
                  "expect count sound pop 1\n"
                  "expect count sound splash 0\n"
                  "expect rotation Duck -12.3\n"
                  "expect pref \"Some Key\" \"two  words\"\n"
                  "expect nopref \"Other Key\"\n"),
              "");

    // The failure texts leave out the script name and line, which the loop adds. Two rows turn on
    // exact comparison: Bath does not match Bath Tub, as the whole text has to agree, and the
    // unquoted two words are joined by a single space while the stored value has two.
    const struct {
        const char* line;
        const char* failure;
    } wrong[] = {
        {"expect picture Duck soap", "expected 'Duck' to show soap, but it shows duck"},
        {"expect picture Light duck", "'Light' shows no texture or sprite"},
        {"expect size Duck 100 90", "expected 'Duck' to be 100 x 90, but it is 120.000000 x 90.000000"},
        {"expect alpha Duck 1", "expected 'Duck' at alpha 1, but it is 0.250000"},
        {"expect progress Bar 0.5", "expected 'Bar' at progress 0.5, but it is 0.600000"},
        {"expect progress Duck 0.5", "'Duck' is not a progress bar"},
        {"expect text Name Bath", "expected 'Name' to read \"Bath\", but it reads \"Bath Tub\""},
        {"expect text Duck duck", "'Duck' is not a label"},
        {"expect disabled Button", "expected 'Button' to be disabled, but it is enabled"},
        {"expect enabled Off Button", "expected 'Off Button' to be enabled, but it is disabled"},
        {"expect sound splash", "expected the sound splash, but it never played"},
        {"expect sound pop at 3", "expected the sound pop at 3 s, but it played at 1.000000"},
        {"expect opened https://example.org/",
         "expected the link https://example.org/ to be opened, but the last one was market://details?id=com.scrub.two"},
        {"expect notification 2222 28800 \"Scrubtopia\"",
         "expected notification 2222 after 28800 s titled \"Scrubtopia\", but it is after 60 s titled \"Later\""},
        {"expect notification 2221 0 \"Congratulations\"", "expected a notification 2221, but none was scheduled"},
        {"expect count log \"Found a duck\" 1", "expected 1 log lines containing \"Found a duck\", but there are 2"},
        {"expect count sound pop 2", "expected the sound pop 2 times, but it played 1"},
        {"expect rotation Duck 12.5", "expected 'Duck' turned 12.5 degrees, but it is -12.500000"},
        {"expect pref \"Some Key\" two words", "expected preference Some Key = two words, but it is two  words"},
        {"expect nopref \"Some Key\"", "expected no preference Some Key"},
    };
    for (auto& c : wrong)
        EXPECT_EQ(run(std::string(c.line) + "\n"), std::string("s.script line 1: ") + c.failure) << c.line;
}

// press and release make a click where the finger is; steps N runs exactly N physics steps.
TEST_F(ScriptWorld, PressAndReleaseClickAndStepsRunPhysicsSteps) {
    // The fixture's button calls Ping on Light, so each completed click leaves one journal entry.
    // The journal is not cleared between the two runs: the count of 1 after the second run means
    // that it added nothing.
    EXPECT_EQ(run("press Button\nwait 0.2\nrelease\n"), "");
    EXPECT_EQ(test::only("Light.Ping").size(), 1u);
    EXPECT_EQ(run("press Button\nmove 10 10\nrelease\n"), "");  // released away from it: no click
    EXPECT_EQ(test::only("Light.Ping").size(), 1u);

    // The count is read just before the run because the two scripts above have already stepped the
    // world.
    std::uint64_t before = world.physicsStepCount();
    EXPECT_EQ(run("steps 7\n"), "");
    EXPECT_EQ(world.physicsStepCount(), before + 7);
}

// The arithmetic, step by step: 30 hours after 3 March 14:05:09 is 4 March 20:05:09, 90 seconds
// make it 20:06:39, two days lead to 6 March, and 1.5 minutes, again 90 seconds, end at 20:08:09.
// The fraction shows that N need not be whole, and the 30 hours that an hour count may run past a
// day.
TEST(ScriptTest, TheClockStepSetsAndMovesTheWallClock) {
    World world;
    Clock clock;
    world.services.clock = &clock;
    Script script;
    std::string error;
    ASSERT_TRUE(script.parse("clock 2024-03-03 14:05:09\nclock +30h\nclock +90s\nclock +2d\nclock +1.5m\n", "s.script", error))
        << error;
    while (!script.finished() && script.beforeFrame(world)) world.step(1.0 / 60);
    // An assertion, because after a failed step the clock would hold some half-way value and the
    // comparison below would only hide the real reason.
    ASSERT_FALSE(script.failed()) << script.failure();
    EXPECT_EQ(formatLocalTime(clock.now(), "%Y-%m-%d %H:%M:%S"), "2024-03-06 20:08:09");
}

// A quoted path (with spaces, or with a step's keyword in it) names the same object in every step
// that takes one, and a step that needs an object it cannot find fails with its name.
TEST_F(ScriptWorld, AQuotedPathMeansTheSameInEveryStepAndAMissingObjectFailsIt) {
    // One world serves the whole test, so this state is set once for the rows further down that
    // expect a disabled button and a half-full bar.
    obj("Panel/Off Button").GetComponent<UIButton>()->setIsEnabled(false);
    obj("Panel/Foam Bar").GetComponent<UIProgressBar>()->setValue(0.5f);
    const char* steps[] = {
        "tap {}",
        "press {}\nrelease",
        "move {}",
        "drag {} onto {} over 0.1",
        "hold {} on {} for 0.1",
        "expect active {}",
        "expect at {} 640 260",
        "expect picture {} duck",
        "expect size {} 60 40",
        "expect alpha {} 1",
    };
    // step is taken by value, so the replacing works on a copy and the table stays usable for the
    // next path. The loop goes on until no {} is left, which fills both places in drag and hold;
    // for the same reason a path must not contain {} itself.
    auto with = [](std::string step, const std::string& path) {
        for (std::size_t at; (at = step.find("{}")) != std::string::npos;) step.replace(at, 2, path);
        return step + "\n";
    };
    for (const char* step : steps) {
        // The bare name and the path from Panel lead to the same object, so both forms must hold
        // in every step of the table.
        for (const char* path : {"\"Duck on Shelf\"", "\"Panel/Duck on Shelf\""})
            EXPECT_EQ(run(with(step, path)), "") << with(step, path);
        EXPECT_EQ(run(with(step, "\"No Duck\"")), "s.script line 1: no object 'No Duck'") << step;
    }
    // Steps that need a certain kind of object, or compare text. missing and inactive differ on an
    // object that does not exist: the first holds, the second fails because it needs an object to
    // look at. The two log rows show that quotes keep a double space while unquoted words are
    // joined by one. A number may be quoted as well.
    const struct {
        const char* step;
        const char* failure;  // "" when it holds
    } others[] = {
        {"expect progress \"Foam Bar\" 0.5", ""},
        {"expect progress \"Foam Bar\" \"0.5\"", ""},
        {"expect text \"Item Name\" \"Bath Tub\"", ""},
        {"expect enabled \"Button\"", ""},
        {"expect disabled \"Panel/Off Button\"", ""},
        {"expect missing \"No Duck\"", ""},
        {"expect missing \"Duck on Shelf\"", "expected no active object 'Duck on Shelf', but there is one"},
        {"expect inactive \"No Duck\"", "no object 'No Duck'"},
        {"expect progress \"No Bar\" 0.5", "no object 'No Bar'"},
        {"expect text \"No Name\" \"Bath Tub\"", "no object 'No Name'"},
        {"expect enabled \"No Button\"", "no object 'No Button'"},
        {"drag \"Duck on Shelf\" onto \"No Place\"", "no object 'No Place'"},
        {"log \"two  spaces\"\nexpect log \"script: two  spaces\"\nexpect nolog \"script: two spaces\"", ""},
        {"log one  two\nexpect log \"script: one two\"", ""},
        {"expect picture \"Duck on Shelf\" \"duck\"", ""},
    };
    for (auto& c : others)
        EXPECT_EQ(run(std::string(c.step) + "\n"), *c.failure ? std::string("s.script line 1: ") + c.failure : "")
            << c.step;
}

// expect buttons measures what a tap can press (buttons, click triggers, list entries) by the
// collider picking uses, cut by the clips above it and taken at rest; drag-only triggers,
// switched-off and untouchable colliders and entries scrolled out of their list's clip are no
// targets.
TEST(ScriptTest, ExpectButtonsNamesEveryTargetTooSmallOrOffTheScreen) {
    // Of the scene's objects nine count as targets. Handle answers only a press, Hidden is
    // inactive, Head is untouchable, the collider of Off is disabled and entry 2 lies outside its
    // list's clip. Each of those has a side under 96, so counting one by mistake would add a line
    // to the expected failure.
    World world;
    SceneLoader loader(world);
    ASSERT_TRUE(loader.loadSceneText(R"({"objects": [{"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera",
      "children": [{"name": "Panel", "children": [
        {"name": "Play", "components": [{"type": "BoxCollider", "size": [120, 120, 1]}, {"type": "UIButton"}]},
        {"name": "Small", "position": [-300, 200], "components": [{"type": "BoxCollider", "size": [80, 100, 1]}, {"type": "UIButton"}]},
        {"name": "Edge", "position": [600, -200], "components": [{"type": "BoxCollider", "size": [120, 120, 1]}, {"type": "UIButton"}]},
        {"name": "Thin", "position": [300, 200], "components": [{"type": "BoxCollider", "size": [90, 200, 1]},
          {"type": "UIEventTrigger", "onClick": [{"target": "/UI Root/Camera/Panel/Light", "method": "Ping"}]}]},
        {"name": "Picture", "position": [-200, 0], "components": [{"type": "UITexture", "width": 40, "height": 40},
          {"type": "BoxCollider", "size": [96, 96, 1]}, {"type": "UIButton"}]},
        {"name": "Handle", "position": [0, 300], "components": [{"type": "BoxCollider", "size": [40, 40, 1]},
          {"type": "UIEventTrigger", "onPress": [{"target": "/UI Root/Camera/Panel/Light", "method": "Ping"}]}]},
        {"name": "Pulse", "position": [560, 290], "components": [{"type": "BoxCollider", "size": [100, 100, 1]}, {"type": "UIButton"},
          {"type": "TweenScale", "from": [1, 1, 1], "to": [1.6, 1.6, 1], "duration": 0.5, "style": "PingPong"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "BoxCollider", "size": [10, 10, 1]}, {"type": "UIButton"}]},
        {"name": "Head", "components": [{"type": "BoxCollider", "size": [10, 10, 1], "touchable": false}, {"type": "UIButton"}]},
        {"name": "Off", "components": [{"type": "BoxCollider", "size": [10, 10, 1], "enabled": false}, {"type": "UIButton"}]},
        {"name": "Half", "position": [0, -250], "scale": [0.5, 0.5, 1], "children": [
          {"name": "Tiny", "components": [{"type": "BoxCollider", "size": [160, 160, 1]}, {"type": "UIButton"}]}]},
        {"name": "List", "position": [-400, -100],
         "components": [{"type": "UIWrapContent", "horizontal": false, "itemSize": 110}, {"type": "UIClip", "size": [200, 240, 1]}],
         "children": [
          {"name": "0", "components": [{"type": "BoxCollider", "size": [150, 100, 1]}, {"type": "UIButton"}]},
          {"name": "1", "position": [0, -1], "components": [{"type": "BoxCollider", "size": [150, 90, 1]}, {"type": "UIButton"}]},
          {"name": "2", "position": [0, -2], "components": [{"type": "BoxCollider", "size": [10, 10, 1]}, {"type": "UIButton"}]}]},
        {"name": "Light", "components": [{"type": "Probe"}]}]}]}]}]})",
                                     "scene.json"))
        << loader.error();
    world.runFrames(15);
    // The pulse must be well away from its starting size here, or the check that it is measured at
    // rest would prove nothing.
    ASSERT_GT(Script::resolve(world, "Panel/Pulse")->localScale.x, 1.2f);
    // Calls beforeFrame once and never steps the world, so successive checks see the same moment
    // of the scene and differ only by what the test changes in between.
    auto run = [&world](const std::string& text) {
        Script script;
        std::string error;
        if (!script.parse(text, "s.script", error)) return "parse: " + error;
        script.beforeFrame(world);
        return script.failure();
    };
    Log::clear();
    // The boxes follow from the scene. Edge spans 1180 to 1300, past 1280. Tiny is 160 wide in a
    // parent scaled by half, so 80. The list centres on 240,460 with a clip from 340 to 580 in
    // height; entry 1 sits one itemSize of 110 lower, from 525 to 615, so 55 of its 90 pixels can
    // be reached.
    EXPECT_EQ(run("expect buttons\n"),
              "s.script line 1: 5 of 9 touch targets are unfit:\n"
              "  'Panel/Small' 80x100 at 300,110: a side under 96\n"
              "  'Panel/Edge' 120x120 at 1180,500: not fully on the screen 1280x720 at 0,0\n"
              "  'Panel/Thin' 90x200 at 895,60: a side under 96\n"
              "  'Panel/Half/Tiny' 80x80 at 600,570: a side under 96\n"
              "  'Panel/List/1' 150x90 at 165,525 (reached 150x55 at 165,525): a list entry under 96x96");
    // Every target measured is in the log, the fit ones too, for a table of a screen's buttons.
    EXPECT_TRUE(Log::contains("Touch target 'Panel/Play' 120x120 at 580,300"));
    // The picture itself is only 40x40. The 96x96 of its collider is what counts, and exactly 96
    // is enough.
    EXPECT_TRUE(Log::contains("Touch target 'Panel/Picture' 96x96 at 392,312"));
    EXPECT_TRUE(Log::contains("Touch target 'Panel/List/0' 150x100 at 165,410"));
    // A pulse is measured where it starts, whatever its moment: here it would reach past the top.
    EXPECT_TRUE(Log::contains("Touch target 'Panel/Pulse' 100x100 at 1150,20"));
    // Entry 2 is centred 220 below the list's middle, at 680, while the clip ends at 580, so it
    // must not be measured at all.
    EXPECT_FALSE(Log::contains("'Panel/List/2'"));
    EXPECT_FALSE(Log::contains("'Panel/Handle'"));

    // Boxes are told in the design area's pixels at every screen shape; a wider screen has room
    // for the button past the design area's right edge, a taller one has not.
    world.setScreenSize(1680, 720);
    Log::clear();
    // At 1680 wide the screen reaches 200 pixels past the design area on each side, to 1480, so
    // Edge's right side at 1300 fits. Only Edge is looked for, since the small targets still make
    // the step fail.
    EXPECT_EQ(run("expect buttons\n").find("Edge"), std::string::npos);
    EXPECT_TRUE(Log::contains("Touch target 'Panel/Edge' 120x120 at 1180,500"));
    world.setScreenSize(1280, 960);
    // At 960 high the extra 240 pixels are split above and below, which is why the screen starts
    // at -120. The width is still 1280, so Edge stays 20 pixels over.
    EXPECT_NE(
        run("expect buttons\n").find("\n  'Panel/Edge' 120x120 at 1180,500: not fully on the screen 1280x960 at 0,-120\n"),
        std::string::npos);
    world.setScreenSize(1280, 720);

    // These are the five unfit ones; Half takes Tiny with it. With them gone the same step has to
    // hold, which shows that nothing else was wrong.
    for (const char* path : {"Panel/Small", "Panel/Edge", "Panel/Thin", "Panel/Half", "Panel/List/1"})
        Script::resolve(world, path)->SetActive(false);
    EXPECT_EQ(run("expect buttons\n"), "");
    // With no target left the step fails instead of holding, so a script run on the wrong screen
    // is noticed.
    Script::resolve(world, "Panel")->SetActive(false);
    EXPECT_EQ(run("expect buttons\n"), "s.script line 1: expected touch targets on the screen, but there are none");
    EXPECT_EQ(run("expect buttons Play\n"), "parse: s.script line 1: expect buttons takes nothing after it");
}

// A target counts where a press would reach it, measured as it comes to rest; one that shares its
// box with another is unfit.
TEST(ScriptTest, ExpectButtonsMeasuresWhatAPressReachesAtRest) {
    // A button as the game draws one: its picture at a depth, a collider of its size.
    auto button = [](const std::string& name, float x, float y, float side, int depth, const std::string& more = "") {
        // Used for the picture's width and height and for both sides of the collider, so what is
        // seen and what is pressed have the same box. The depth decides which of two overlapping
        // buttons a press reaches.
        const std::string s = std::to_string(side);
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
               R"(], "components": [{"type": "UITexture", "width": )" + s + R"(, "height": )" + s + R"(, "depth": )" +
               std::to_string(depth) + R"(}, {"type": "BoxCollider", "size": [)" + s + ", " + s +
               R"(, 1]}, {"type": "UIButton"}])" + more + "}";
    };
    // The grown-up gate's shape: a screen's buttons under a dim that answers nothing, the card
    // growing in, its answers on it.
    const std::string gate = button("Home", -500, -250, 120, 0) + "," + button("Share", 500, -250, 120, 0) +
                             R"(, {"name": "Dim", "components": [{"type": "UITexture", "width": 1680, "height": 960, "depth": 300},
                                    {"type": "BoxCollider", "size": [1680, 960, 1]}]},
                             {"name": "Card", "components": [{"type": "UITexture", "width": 760, "height": 480, "depth": 310},
                                {"type": "TweenScale", "from": [0.3, 0.3, 1], "to": [1, 1, 1], "duration": 0.4, "method": "BounceOut"}],
                              "children": [)" +
                             button("A", -200, -95, 150, 312) + "," + button("B", 0, -95, 150, 312) + "]}";
    // measured holds log lines that must appear, left holds paths that must not. Gear covers 1140
    // to 1260 across and 10 to 130 down. Side at 440.4 overlaps it by 0.4 pixels, which is let
    // pass. Box starts at 125 and so loses 120x5; what remains of it is no rectangle, and its line
    // gives no reached box. Home at 540 starts at 1125, so a strip of 15 pixels is left beside
    // Gear and the other 95 are the overlap.
    const struct Case {
        const char* what;
        std::string children;
        std::string failure;
        std::vector<std::string> measured, left;
    } cases[] = {
        {"a popup growing in over a dim",
         gate,
         "",
         {"Touch target 'Panel/Card/A' 150x150 at 365,380", "Touch target 'Panel/Card/B' 150x150 at 565,380"},
         {"'Panel/Home'", "'Panel/Share'"}},
        // The buttons bar folded: its buttons wait under the gear, drawn below it.
        {"buttons folded away under another",
         button("Gear", 560, 290, 120, 310) + "," + button("Home", 560, 290, 110, 300) + "," +
             button("Side", 440, 290, 120, 300),
         "",
         {"Touch target 'Panel/Gear' 120x120 at 1140,10", "Touch target 'Panel/Side' 120x120 at 1020,10"},
         {"'Panel/Home'"}},
        {"side by side, a fraction of a pixel over",
         button("Gear", 560, 290, 120, 310) + "," + button("Side", 440.4f, 290, 120, 300),
         "",
         {"Touch target 'Panel/Side' 120x120 at 1020,10 (reached 120x120 at 1020,10)"},
         {}},
        {"a box over part of another",
         button("Gear", 560, 290, 120, 310) + "," + button("Box", 560, 155, 160, 300),
         "s.script line 1: 1 of 2 touch targets are unfit:\n"
         "  'Panel/Box' 160x160 at 1120,125: overlaps 'Panel/Gear' by 120x5 at 1140,125"
         " (a press there reaches 'Panel/Gear')",
         {"Touch target 'Panel/Gear' 120x120 at 1140,10"},
         {}},
        {"one peeking out from under another",
         button("Gear", 560, 290, 120, 310) + "," + button("Home", 540, 290, 110, 300),
         "s.script line 1: 1 of 2 touch targets are unfit:\n"
         "  'Panel/Home' 110x110 at 1125,15 (reached 15x110 at 1125,15): overlaps 'Panel/Gear' by 95x110 at 1140,15"
         " (a press there reaches 'Panel/Gear')",
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        SceneLoader loader(world);
        ASSERT_TRUE(loader.loadSceneText(R"({"objects": [{"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera",
          "children": [{"name": "Panel", "children": [)" +
                                             c.children + "]}]}]}]}",
                                         "scene.json"))
            << loader.error();
        // A few frames into the card's growing in.
        world.runFrames(3);
        // Only the popup case has a card, so this is null in the others and the checks on growth
        // are skipped for them. The scale is kept from before the script runs, to compare with
        // afterwards.
        GameObject* card = Script::resolve(world, "Panel/Card");
        const float growing = card ? card->localScale.x : 1;
        Log::clear();
        Script script;
        std::string error;
        ASSERT_TRUE(script.parse("expect buttons\n", "s.script", error)) << error;
        script.beforeFrame(world);
        EXPECT_EQ(script.failure(), c.failure);
        for (const std::string& line : c.measured) EXPECT_TRUE(Log::contains(line)) << line;
        for (const std::string& path : c.left) EXPECT_FALSE(Log::contains(path)) << path;
        if (!card) continue;
        // The card goes on growing from where it was.
        ASSERT_LT(growing, 0.9f);
        // Exact equality is meant: measuring the card at rest must leave its scale just as it was
        // in mid-growth.
        EXPECT_EQ(card->localScale.x, growing);
        // With the 3 frames before, this makes 33 frames or 0.55 s, past the tween's 0.4 s, so the
        // card has to have arrived at its full size.
        world.runFrames(30);
        EXPECT_FLOAT_EQ(card->localScale.x, 1);
    }
}

// A picture of 2x2 pixels for every screenshot.
class TinyPicture final : public Renderer {
public:
    void beginFrame(Color) override {}
    void drawPicture(const std::string&, const Quad&, Color) override {}
    void drawRect(const Quad&, Color) override {}
    void drawText(const std::string&, int, const Quad&, TextAlign, Color) override {}
    bool pictureSize(const std::string&, int&, int&) override { return false; }
    bool checkPicture(const std::string&, std::string&) override { return true; }
    void endFrame() override {}
    // Three bytes for each of the 2x2 pixels make the 12 bytes. Width, height and the length of
    // the data have to agree for the picture to be written as a file.
    Image capture() override { return {2, 2, std::vector<std::uint8_t>(12, 200)}; }
};

// A name the system refuses (too long, a path too long, bytes of no text) is a failed step that
// says why, told apart from a file that is not there; neither ends the game.
TEST(ScriptTest, FileStepsTellANameTheSystemRefusesFromAMissingFile) {
    test::TestWorld t;
    TinyPicture picture;
    // The screenshot step takes its picture from this renderer; it is a local of the test and has
    // to outlive the last beforeFrame below.
    t.world.services.renderer = &picture;
    std::ofstream(t.dataDir + "/here.txt") << "x";
    // Grows to 4200 bytes out of parts of two letters, so no single part is too long and only the
    // length of the whole path can be refused. The 300-byte names test the other limit, that of a
    // single part.
    std::string deep;
    while (deep.size() < 4200) deep += "ab/";
    const std::string refused = ", but it cannot be looked for: File name too long";
    // The two steps may differ on the same name. For here.txt/inside the file check just finds
    // nothing there, while the screenshot has to create it and is told that here.txt is not a
    // directory.
    const struct Case {
        const char* what;
        std::string name;
        std::string expectFile, screenshot;  // how each step ends its failure; empty: it holds
    } cases[] = {
        {"a file there", "here.txt", "", ""},
        {"a file not there", "elsewhere.png", "expected the file " + t.dataDir + "/elsewhere.png", ""},
        {"a file under a file", "here.txt/inside", "expected the file " + t.dataDir + "/here.txt/inside",
         "Not a directory"},
        {"a name of 300 bytes", std::string(300, 'a'), refused, "File name too long"},
        {"a path of 4,200 bytes in short parts", deep + "x", refused, "File name too long"},
        {"300 bytes that are no UTF-8", std::string(300, '\xff'), refused, "File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters for elsewhere.png: the file check needs it to be absent, and the
        // screenshot, which holds, writes it into the same folder.
        for (const char* step : {"expect file", "screenshot"}) {
            Script script;
            script.screenshotDir = t.dataDir;
            std::string error;
            // The name goes into the line without quotes, so the names in the table must be free
            // of blanks, quotes and #.
            ASSERT_TRUE(script.parse(std::string(step) + " " + c.name + "\n", "s.script", error)) << error;
            script.beforeFrame(t.world);
            // One side is made a std::string so that the texts are compared and not the two
            // pointers.
            const std::string& ends = step == std::string("screenshot") ? c.screenshot : c.expectFile;
            if (ends.empty()) {
                EXPECT_EQ(script.failure(), "") << step;
                continue;
            }
            // Only the beginning and the end are compared, as the long names would otherwise have
            // to be repeated in full in every expected message.
            EXPECT_TRUE(script.failure().starts_with("s.script line 1: ") && script.failure().ends_with(ends))
                << step << " gave: " << script.failure();
        }
    }
}

// expect onscreen takes each shown picture of those named as far as its own loops take it: both ends
// of a to-and-fro move, the widest of a pulse of what carries it, its turn unless it spins round;
// clips hide, and a picture wholly transparent or not named is not looked at.
TEST(ScriptTest, ExpectOnScreenNamesEveryHintThatReachesOffTheScreen) {
    // Five pictures are to be looked at: Fits, Swing, Ring, Spin and Tilted. Hand lies wholly
    // below its list's clip, Faded has an alpha of 0 and Duck shows a picture that is not asked
    // for. The looping tweens last 4 s, so after the 15 frames below, a quarter of a second, none
    // is near its far end.
    World world;
    SceneLoader loader(world);
    ASSERT_TRUE(loader.loadSceneText(R"({"objects": [{"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera",
      "children": [{"name": "Panel", "children": [
        {"name": "Fits", "components": [{"type": "UITexture", "mainTexture": "hand_pointer", "width": 100, "height": 100}]},
        {"name": "Swing", "position": [560, 0], "components": [{"type": "UITexture", "mainTexture": "hand_pointer", "width": 100, "height": 100},
          {"type": "TweenPosition", "from": [560, 0, 0], "to": [600, 0, 0], "duration": 4, "style": "PingPong"}]},
        {"name": "Button", "position": [0, 290], "components": [{"type": "TweenScale", "from": [1, 1, 1], "to": [1.6, 1.6, 1], "duration": 4, "style": "PingPong"}],
         "children": [{"name": "Ring", "components": [{"type": "UITexture", "mainTexture": "glow_ring", "width": 100, "height": 100},
           {"type": "TweenRotation", "from": [0, 0, 0], "to": [0, 0, 360], "duration": 4, "style": "Loop"}]}]},
        {"name": "Spin", "position": [-575, -200], "rotation": [0, 0, 45], "components": [{"type": "UITexture", "mainTexture": "glow_ring", "width": 100, "height": 100},
          {"type": "TweenRotation", "from": [0, 0, 45], "to": [0, 0, 405], "duration": 4, "style": "Loop"}]},
        {"name": "Tilted", "position": [-575, 200], "rotation": [0, 0, 45], "components": [{"type": "UITexture", "mainTexture": "hand_pointer", "width": 100, "height": 100}]},
        {"name": "List", "position": [300, -250], "components": [{"type": "UIClip", "size": [200, 100, 1]}],
         "children": [{"name": "Hand", "position": [0, -150], "components": [{"type": "UITexture", "mainTexture": "hand_pointer", "width": 100, "height": 100}]}]},
        {"name": "Faded", "position": [700, 0], "components": [{"type": "UITexture", "mainTexture": "hand_pointer", "width": 100, "height": 100, "color": [1, 1, 1, 0]}]},
        {"name": "Duck", "position": [700, 0], "components": [{"type": "UITexture", "mainTexture": "duck", "width": 100, "height": 100}]}]}]}]}]})",
                                     "scene.json"))
        << loader.error();
    world.runFrames(15);
    auto run = [&world](const std::string& text) {
        Script script;
        std::string error;
        if (!script.parse(text, "s.script", error)) return "parse: " + error;
        script.beforeFrame(world);
        return script.failure();
    };
    // Swing covers both its ends, from 1150 to 1290. Ring is 160 wide at its parent's largest
    // scale and reaches up to -10. Tilted and Spin are both turned by 45 degrees, 65 from the left
    // edge; a turned square of 100 is 141 wide and so starts at -6. Spin turns full circle, so its
    // turn is left out and it fits with its left side at 15.
    EXPECT_EQ(run("expect onscreen hand_pointer glow_ring\n"),
              "s.script line 1: 3 of 5 pictures reach off the screen 1280x720 at 0,0:\n"
              "  '/UI Root/Camera/Panel/Swing' (hand_pointer) 140x100 at 1150,310\n"
              "  '/UI Root/Camera/Panel/Button/Ring' (glow_ring) 160x160 at 560,-10\n"
              "  '/UI Root/Camera/Panel/Tilted' (hand_pointer) 141x141 at -6,89");
    EXPECT_EQ(run("expect onscreen duck\n"),
              "s.script line 1: 1 of 1 pictures reach off the screen 1280x720 at 0,0:\n"
              "  '/UI Root/Camera/Panel/Duck' (duck) 100x100 at 1290,310");
    // Boxes are told in the design area's pixels; a wider screen has room on the right.
    world.setScreenSize(1680, 720);
    // The wider screen runs from -200 to 1480, which takes in both Swing at 1290 and Tilted at -6.
    EXPECT_EQ(run("expect onscreen hand_pointer\n"), "");
    world.setScreenSize(1280, 960);
    // The taller screen starts at -120, so the ring's top at -10 is on it.
    EXPECT_EQ(run("expect onscreen glow_ring\n"), "");
    world.setScreenSize(1280, 720);
    Script::resolve(world, "Panel")->SetActive(false);
    EXPECT_EQ(run("expect onscreen hand_pointer\n"),
              "s.script line 1: expected hand_pointer on the screen, but none is shown");
    EXPECT_EQ(run("expect onscreen\n"), "parse: s.script line 1: expect onscreen needs a value");
}

// A check with nothing to look at fails rather than passing unseen.
TEST(ScriptTest, ACheckThatCannotBeMadeFails) {
    // No service is set on this world, so the audio the step asks about does not exist. The step
    // parses without trouble, and the failure comes only when it is played.
    World world;
    Script script;
    std::string error;
    ASSERT_TRUE(script.parse("expect volume 1\n", "s.script", error)) << error;
    EXPECT_FALSE(script.beforeFrame(world));
    EXPECT_EQ(script.failure(), "s.script line 1: there is no audio to ask for its volume");
}

// The README's list of steps is the one --help prints from the table.
TEST(ScriptTest, TheReadmeListsTheStepsOfTheTable) {
    // A file that cannot be opened leaves the text empty, and the search for the heading then
    // stops the test.
    std::ifstream in(std::string(SCRUB_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::size_t section = readme.find("### Scripts");
    ASSERT_NE(section, std::string::npos);
    // Finds the first line end after the heading that follows three backticks directly. The
    // opening fence must therefore carry no language name, or the search would pass it and take
    // the closing fence for the opening one.
    const std::size_t open = readme.find("```\n", section);
    ASSERT_NE(open, std::string::npos);
    const std::size_t close = readme.find("```\n", open + 4);
    ASSERT_NE(close, std::string::npos);
    // The 4 is the length of the fence with its newline. What lies between the fences is compared
    // character by character, spaces and the last newline included, so a change to the table of
    // steps needs the same change in the README.
    EXPECT_EQ(readme.substr(open + 4, close - open - 4), Script::help())
        << "README.md's block under ### Scripts should read (scrubtopia --help):\n"
        << Script::help();
}

}  // namespace
