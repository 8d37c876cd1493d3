/*
 * Exercises the washing scenes in two ways: small scenes built from JSON strings, and the game's
 * own template files. The string builders put together one scene tree, which is spawned into a
 * CleaningWorld between world steps. The tests then call the scene's handlers directly in playing
 * order: pick a fixture, tap the lit tray entry, pick from the list it opens, report the tool as
 * done. Results are read back from active flags, tray lights, GameManager and the log. The later
 * tests load the templates and check the names, order and counts that those handlers index by,
 * then compare the tool stage's tools and sounds with the game's.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "cleaning/cleaning_fixture.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "engine/physics.hpp"
#include "ui/scroll.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"
#include "washing/washing_scene.hpp"

using namespace scrub;
using scrub::test::CleaningWorld;

namespace {

// A list of n entries named by key, each with its lock icon as child 0.
std::string list(const std::string& name, const std::vector<std::string>& keys) {
    // The list itself starts hidden, so a test that finds it shown knows a handler opened it. Its
    // UIWrapContent is there for the wrapping test.
    std::string s = R"({"name": ")" + name +
                    R"(", "active": false, "components": [{"type": "UIWrapContent", "horizontal": false}], "children": [)";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // JSON allows no trailing comma, so the separator goes before each entry except the first.
        if (i) s += ",";
        // The entry's name is its key, and the scene reads the number it needs from that name. The
        // lock must stay child 0, the place where the real templates are also checked for it.
        s += R"({"name": ")" + keys[i] + R"(", "components": [{"type": "UITexture", "mainTexture": "pic)" + keys[i] +
             R"("}], "children": [{"name": "Lock"}]})";
    }
    return s + "]}";
}

// A tray of n entries, none lit.
std::string tray(int n) {
    // The tween and the collider both start disabled, so any light a test sees was switched on by
    // the scene. UIHighlight gets its pulse, target and glow as paths from the scene's root, for
    // instance Tray/1 and Tray/1/Glow for entry 1.
    std::string s = R"({"name": "Tray", "children": [)";
    for (int i = 0; i < n; ++i) {
        if (i) s += ",";
        s += R"({"name": ")" + std::to_string(i) +
             R"(", "components": [{"type": "TweenScale", "enabled": false, "from": [1, 1, 1], "to": [1.3, 1.3, 1], "style": "PingPong"}, {"type": "BoxCollider", "enabled": false},
               {"type": "UIHighlight", "pulse": "Tray/)" +
             std::to_string(i) + R"(", "target": "Tray/)" + std::to_string(i) + R"(", "glow": "Tray/)" +
             std::to_string(i) + R"(/Glow"}],
             "children": [{"name": "Glow", "active": false}]})";
    }
    return s + "]}";
}

// The full key set, used by the cleaner, brush and toilet lists and by the generic fixture's
// models. Here a key equals its position; the tub list is the one where the two differ.
const std::vector<std::string> k5{"0", "1", "2", "3", "4"};

// The parts every washing scene has: tray, tools, side panel with the cleaner and brush lists.
std::string common(int trayLength) {
    // Returns the inside of a component object without braces, so the caller must place it after
    // another field and supply the comma. The lambda writes the tray paths: a length of 3 gives
    // "Tray/0", "Tray/1", "Tray/2". The tool list is three long whatever the tray's length, so on
    // a six-entry tray just entries 0 to 2 have a tool at their number.
    return R"("tableItems": [)" + [&] {
        std::string s;
        for (int i = 0; i < trayLength; ++i) s += (i ? ", " : "") + std::string("\"Tray/") + std::to_string(i) + "\"";
        return s;
    }() + R"(],
      "screenItems": ["Tools/Bottles", "Tools/Brush", "Tools/Shower"],
      "harpicInGrid": ["Side/Cleaners/0", "Side/Cleaners/1", "Side/Cleaners/2", "Side/Cleaners/3", "Side/Cleaners/4"],
      "brushInGrid": ["Side/Brushes/0", "Side/Brushes/1", "Side/Brushes/2", "Side/Brushes/3", "Side/Brushes/4"],
      "harpics": ["Tools/Bottles/0", "Tools/Bottles/1", "Tools/Bottles/2", "Tools/Bottles/3", "Tools/Bottles/4"],
      "brushTextures": ["brush_0", "brush_1", "brush_2", "brush_3", "brush_4"],
      "sideGrids": "Side", "subscrollViews": ["Side/Cleaners", "Side/Brushes"], "nextButton": "Next",
      "cleanerListEntry": "Tray/0", "brushListEntry": "Tray/1")";
}

// Gives the children that the paths in common() point at, so the two must be changed together and
// called with the same length. moreInSide is pasted straight after the brush list and therefore
// has to begin with its own comma.
std::string commonChildren(int trayLength, const std::string& moreInSide = "") {
    return tray(trayLength) + R"(,
      {"name": "Tools", "children": [
        {"name": "Bottles", "children": [{"name": "0", "active": false}, {"name": "1", "active": false}, {"name": "2", "active": false},
                                         {"name": "3", "active": false}, {"name": "4", "active": false}]},
        {"name": "Brush", "active": false, "children": [{"name": "Handle", "components": [{"type": "UITexture", "mainTexture": "white"}]},
           {"name": "Bristles", "components": [{"type": "UITexture", "mainTexture": "white"}]},
           {"name": "BrushTextureToilet", "components": [{"type": "UITexture", "mainTexture": "white"}, {"type": "ApplyBrush"}]}]},
        {"name": "Shower", "active": false}]},
      {"name": "Side", "active": false, "children": [)" +
           list("Cleaners", k5) + "," + list("Brushes", k5) + moreInSide + R"(]},
      {"name": "Next", "active": false})";
}

// The toilet is one object whose picture is swapped, unlike the tub and basin scenes, which show
// one of several objects. Its model list and frame lie outside Side, so opening the toilet list
// and opening the side panel are separate things to check.
std::string toiletScene(int trayLength = 3) {
    return R"({"name": "Toilet", "components": [{"type": "WashingScene3", "state": "WashingScene3", )" +
           common(trayLength) + R"(,
      "flowers": "Flowers", "toilet": ["Fixture"], "toiletOnScreen": "Fixture/Picture",
      "screenToiletsTextures": ["toilet_0", "toilet_1", "toilet_2", "toilet_3", "toilet_4"],
      "toiletInGrid": ["Toilets/0", "Toilets/1", "Toilets/2", "Toilets/3", "Toilets/4"],
      "toiletSideGrid": ["Toilets", "ToiletFrame"], "toiletButton": "FixtureButton",
      "chain": "Chain", "chainGesture": "ChainHint", "flushWaterAnimation": "Fixture/Water"}],
     "children": [)" +
           commonChildren(trayLength) + R"(,
      {"name": "Fixture", "children": [{"name": "Picture", "components": [{"type": "UITexture", "mainTexture": "toilet_0"}]},
         {"name": "Water", "active": false, "components": [{"type": "UITexture", "mainTexture": "white"},
            {"type": "TweenAlpha", "enabled": false, "from": 0, "to": 1, "duration": 0.4}]}]},
      )" + list("Toilets", k5) +
           R"(,
      {"name": "ToiletFrame", "active": false},
      {"name": "FixtureButton", "components": [{"type": "TweenScale", "from": [1, 1, 1], "to": [1.2, 1.2, 1], "style": "PingPong"},
                                               {"type": "BoxCollider"},
                                               {"type": "UIHighlight", "pulse": "FixtureButton", "target": "FixtureButton"}]},
      {"name": "Chain", "components": [{"type": "BoxCollider", "enabled": false},
         {"type": "TweenPosition", "enabled": false, "from": [0, 0, 0], "to": [0, -60, 0], "duration": 0.4}]},
      {"name": "ChainHint", "active": false},
      {"name": "Flowers", "active": false}]})";
}

// Five tubs, but a list of three entries named 0, 2 and 4. Position and key part ways after the
// first entry: the third entry is key 4 and has to show T4, not T2.
std::string tubScene() {
    return R"({"name": "Tub", "components": [{"type": "WashingScene2", "state": "WashingScene2", )" + common(6) + R"(,
      "bathTub": ["Tubs/T0", "Tubs/T1", "Tubs/T2", "Tubs/T3", "Tubs/T4"],
      "bathTubInGrid": ["Side/Models/0", "Side/Models/2", "Side/Models/4"], "bathTubSideGrid": "Side/Models",
      "bathTubButton": "FixtureButton", "flower": "Flower"}],
     "children": [)" +
           commonChildren(6, "," + list("Models", {"0", "2", "4"})) + R"(,
      {"name": "Tubs", "children": [{"name": "T0"}, {"name": "T1", "active": false}, {"name": "T2", "active": false},
                                    {"name": "T3", "active": false}, {"name": "T4", "active": false}]},
      {"name": "FixtureButton", "components": [{"type": "TweenScale", "from": [1, 1, 1], "to": [1.2, 1.2, 1], "style": "PingPong"},
                                               {"type": "BoxCollider"},
                                               {"type": "UIHighlight", "pulse": "FixtureButton", "target": "FixtureButton"}]},
      {"name": "Flower", "active": false}]})";
}

// Holds the scene under test and short ways to read its state. Paths given to the helpers start
// below root, so root must be set before any of them is used.
struct WashingSceneTest : CleaningWorld {
    // Set by open(), or by a test that spawns the scene itself because it has to change state
    // between loading the services and the spawn.
    GameObject* root = nullptr;
    GameManager* gm = nullptr;

    // The order matters: services first, then a frame for them, then the scene, then a frame for
    // the scene before the test touches it. Returns null when the spawn fails or the root lacks a
    // Scene component, so callers assert on the result before using it.
    template <class Scene>
    Scene* open(const std::string& json) {
        loadServices();
        gm = managers(world).game();
        world.step(1.0 / 60);
        root = spawn("scene", json);
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        world.step(1.0 / 60);
        return root->GetComponent<Scene>();
    }
    // A wrong path is reported with its text, but null still comes back and the callers
    // dereference it, so paths passed here must exist in the scene's JSON.
    GameObject* at(const std::string& path) const {
        GameObject* g = root->find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    // Needs both the pulse and the collider. An entry that has been tapped still pulses but takes
    // no further tap, and so counts as not lit.
    bool lit(const std::string& path) const {
        GameObject* g = at(path);
        return g->GetComponent<TweenScale>()->enabled() && g->GetComponent<BoxCollider>()->enabled();
    }
    // Which tray entries pulse and take a tap, as a string of 0 and 1.
    std::string trayLights(int n) const {
        // Position i in the string is entry i: with three entries and just the second one lit the
        // result is "010".
        std::string s;
        for (int i = 0; i < n; ++i) s += lit("Tray/" + std::to_string(i)) ? '1' : '0';
        return s;
    }
    // Reads the object's own flag, not its parents'. A list inside a hidden Side can still count
    // as shown, which is why tests look at Side and the list separately.
    bool shown(const std::string& path) const { return at(path)->activeSelf(); }
};

TEST_F(WashingSceneTest, TheToiletSceneStartsAfreshAndShowsNextOnlyWhenFinishedBefore) {
    // Both passes run in the same world, so what the fixture counts, such as sounds and screen
    // views, adds up from the first pass to the second.
    for (bool finishedBefore : {false, true}) {
        SCOPED_TRACE(finishedBefore ? "finished before" : "first visit");
        loadServices();
        gm = managers(world).game();
        world.step(1.0 / 60);
        // The manager is filled with leftovers before the scene is spawned. The zeros checked
        // below can then come from nothing but the scene's start, while finished is the one value
        // that has to survive it.
        gm->fixture(GameState::WashingScene3).finished = finishedBefore;
        gm->becteriaNumber = 3;
        gm->isBecteriaCOMPLETED = true;
        gm->fixture(GameState::WashingScene3).number = 4;
        gm->gameSelectedIndex = 2;
        // A locked cleaner keeps its lock icon; the others lose theirs.
        prefs.SetString("3_Cleaner", "True");
        // The scene is spawned by hand here, since open() leaves no gap in which to set the
        // manager and the lock flag.
        root = spawn("scene" + std::to_string(finishedBefore), toiletScene());
        world.step(1.0 / 60);
        // Next is hidden in the JSON, so seeing it on the second pass means the scene showed it
        // because of the finished flag.
        EXPECT_EQ(shown("Next"), finishedBefore);
        EXPECT_EQ(gm->becteriaNumber, 0);
        EXPECT_FALSE(gm->isBecteriaCOMPLETED);
        EXPECT_EQ(gm->fixture(GameState::WashingScene3).number, 0);
        EXPECT_EQ(gm->gameSelectedIndex, 0);
        for (const char* k : {"0", "1", "2", "4"})
            EXPECT_FALSE(at(std::string("Side/Cleaners/") + k + "/Lock")->activeSelf()) << k;
        EXPECT_TRUE(at("Side/Cleaners/3/Lock")->activeSelf());
        EXPECT_FALSE(at("Toilets/2/Lock")->activeSelf());
        EXPECT_EQ(trayLights(3), "000");
        // One sound and one screen view per start: the count is 1 after the first pass and 2 after
        // the second, because it is not reset in between.
        EXPECT_EQ(played("disgust"), finishedBefore ? 2 : 1);
        EXPECT_EQ(screenViews("Toilet Cleaning Screen"), finishedBefore ? 2 : 1);
        // The old scene is disabled, destroyed and given a frame before the next pass builds
        // another, so that the two do not answer side by side.
        root->GetComponent<WashingScene3>()->setEnabled(false);
        world.Destroy(root);
        world.step(1.0 / 60);
    }
}

TEST_F(WashingSceneTest, TheTrayLightsOneEntryAtATimeAndEachEntryTakesOneTap) {
    auto* ws = open<WashingScene3>(toiletScene());
    ASSERT_NE(ws, nullptr);
    // Opens the toilet list with its frame. The side panel with cleaners and brushes has to stay
    // closed until a tray entry asks for it.
    ws->OnToiletButtonClicked();
    EXPECT_TRUE(shown("Toilets") && shown("ToiletFrame"));
    EXPECT_FALSE(shown("Side"));

    ws->ToiletsItems(*at("Toilets/2"));
    // The number comes from the tapped entry's name. The first pick also lights tray entry 0 and
    // puts out the fixture button.
    EXPECT_EQ(gm->fixture(GameState::WashingScene3).number, 2);
    EXPECT_TRUE(shown("Tray/0/Glow"));
    EXPECT_FALSE(shown("Tray/1/Glow"));
    EXPECT_EQ(at("Fixture/Picture")->GetComponent<UITexture>()->mainTexture.name, "toilet_2");
    EXPECT_EQ(trayLights(3), "100");
    EXPECT_FALSE(lit("FixtureButton"));
    EXPECT_TRUE(shown("Toilets"));  // the list stays open for another pick
    // Another toilet changes the picture and the number, not the tray.
    ws->ToiletsItems(*at("Toilets/4"));
    EXPECT_EQ(gm->fixture(GameState::WashingScene3).number, 4);
    EXPECT_EQ(at("Fixture/Picture")->GetComponent<UITexture>()->mainTexture.name, "toilet_4");
    EXPECT_EQ(trayLights(3), "100");
    // The sequence number counts the tray entries lit so far. The second pick leaves it at 1; if
    // it moved on, the cleaner step would be skipped.
    EXPECT_EQ(ws->sequenceNumber(), 1);

    // Entry 0 swaps the toilet list for the cleaners and can be tapped once.
    ws->ClickOnTableItem(*at("Tray/0"));
    EXPECT_TRUE(shown("Side") && shown("Side/Cleaners"));
    EXPECT_FALSE(shown("Side/Brushes") || shown("Toilets") || shown("ToiletFrame"));
    // The collider goes off at the tap, so a second tap cannot reopen the list, while the pulse
    // runs on until the next entry is lit.
    EXPECT_FALSE(at("Tray/0")->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(at("Tray/0")->GetComponent<TweenScale>()->enabled());  // lit until the next advance
    EXPECT_FALSE(shown("Tray/0/Glow"));  // the hand leaves the tray once the entry is tapped

    // Entry 3 shows bottle 3 and closes the panel. The loop checks all five bottles, so a second
    // one left showing would fail as well.
    ws->HarpicItems(*at("Side/Cleaners/3"));
    EXPECT_FALSE(shown("Side"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shown("Tools/Bottles/" + std::to_string(i)), i == 3) << i;

    ws->EnablewashingItem();  // the cleaner is done
    EXPECT_EQ(trayLights(3), "010");
    EXPECT_TRUE(shown("Tray/1/Glow"));
    // The pulse moves the scale between 1 and 1.3, so an entry that is put out has to be set back
    // to 1 or it could stay enlarged.
    EXPECT_EQ(at("Tray/0")->localScale.x, 1.f);
    ws->ClickOnTableItem(*at("Tray/1"));
    EXPECT_TRUE(shown("Side/Brushes"));
    EXPECT_FALSE(shown("Side/Cleaners"));
    ws->BrushItems(*at("Side/Brushes/2"));
    EXPECT_FALSE(shown("Side"));
    EXPECT_TRUE(shown("Tools/Brush"));
    // The chosen brush changes the picture on the brush's toilet face: entry 2 selects the third
    // name in brushTextures, brush_2.
    auto* face = at("Tools/Brush/BrushTextureToilet")->GetComponent<UITexture>();
    EXPECT_EQ(face->mainTexture.name, "brush_2");

    ws->EnablewashingItem();  // the brush is done
    EXPECT_EQ(trayLights(3), "001");
    ws->ClickOnTableItem(*at("Tray/2"));
    EXPECT_TRUE(shown("Tools/Shower"));

    // One more end than the tray has entries: nothing changes, the data is short.
    ws->EnablewashingItem();
    // The last entry keeps pulsing because there is no next one to take over, and the sequence
    // number stays at 3 instead of running past the tray.
    EXPECT_TRUE(at("Tray/2")->GetComponent<TweenScale>()->enabled());
    EXPECT_EQ(ws->sequenceNumber(), 3);
    // Running out of entries must not be logged as an error either, so the whole log up to here is
    // searched.
    for (auto& r : Log::records()) EXPECT_NE(r.level, LogLevel::Error) << r.text;
    // Each advance says which entry it lit, in words: a bare number in the log tells nobody anything.
    for (auto& r : Log::records())
        EXPECT_FALSE(!r.text.empty() && r.text.find_first_not_of("0123456789") == std::string::npos) << r.text;
    // The three advances came from the first toilet pick and the two finished tools, and each must
    // have left its own line.
    for (int n : {0, 1, 2})
        EXPECT_TRUE(Log::contains("WashingScene3: tool tray entry " + std::to_string(n) + " lit")) << n;
}

TEST_F(WashingSceneTest, TapsOnEntriesWithoutANumberOrAnythingAtTheirNumberAreIgnored) {
    auto* ws = open<WashingScene3>(toiletScene());
    ASSERT_NE(ws, nullptr);
    // Two different bad names: "x1" is no number at all, while "7" is a number but lies beyond the
    // three tools and five cleaners.
    GameObject* odd = world.createObject("x1", at("Tray"));
    ws->ClickOnTableItem(*odd);
    GameObject* far = world.createObject("7", at("Tray"));
    ws->ClickOnTableItem(*far);
    // The same object is given to the cleaner handler, which also takes its index from the name
    // and must refuse it too.
    ws->HarpicItems(*odd);
    EXPECT_FALSE(shown("Side"));
    EXPECT_EQ(ws->sequenceNumber(), 0);
    EXPECT_TRUE(Log::contains("tray entry 'x1' is not named by a number; the tap is ignored", LogLevel::Warning));
}

// The entries that open the side lists are the ones the scene names, whatever they are called and
// wherever they lie on the tray; any other entry reveals the tool at its number, "0" and "1" too.
TEST_F(WashingSceneTest, TheTrayEntriesThatOpenTheListsAreTheOnesTheSceneNames) {
    // One row is one fresh scene: which entries are named as list openers, which entry is tapped,
    // and what has to appear.
    struct Case {
        const char* cleanerEntry;  // the tray entry the scene names for each list; "" for none
        const char* brushEntry;
        const char* tapped;
        const char* opens;  // the list, or the tool, the tap shows
    } cases[] = {
        {"0", "1", "0", "Side/Cleaners"}, {"0", "1", "1", "Side/Brushes"}, {"1", "0", "0", "Side/Brushes"},
        {"1", "0", "1", "Side/Cleaners"}, {"2", "", "2", "Side/Cleaners"}, {"", "", "0", "Tools/Bottles"},
        {"", "", "1", "Tools/Brush"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "lists on '" << c.cleanerEntry << "' and '" << c.brushEntry << "', tapped " << c.tapped);
        auto* ws = open<WashingScene3>(toiletScene());
        ASSERT_NE(ws, nullptr);
        // An empty name becomes a null reference, which stands for a scene that names no entry for
        // that list.
        auto entry = [&](const std::string& n) { return n.empty() ? nullptr : at("Tray/" + n); };
        // The references are replaced after the scene has started, so the tap handler has to read
        // them at the time of the tap and not rely on what it saw at the start.
        ws->cleanerListEntry = entry(c.cleanerEntry);
        ws->brushListEntry = entry(c.brushEntry);
        GameObject* tapped = at(std::string("Tray/") + c.tapped);
        // Splits the rows into lists and tools. Entries for a list are renamed below to show that
        // their name plays no part; a tool's entry keeps its name, since the number in it selects
        // the tool.
        const bool list = std::string(c.opens).starts_with("Side/");
        // What a list entry is called no longer matters.
        if (list) tapped->setName("Opens a list");
        ws->ClickOnTableItem(*tapped);
        EXPECT_TRUE(shown(c.opens));
        EXPECT_EQ(shown("Side"), list);
        // Tools/Bottles is not among these, because that group is active from the start in the
        // test scene and so is shown whatever gets tapped.
        for (const char* other : {"Side/Cleaners", "Side/Brushes", "Tools/Brush", "Tools/Shower"})
            if (std::string(other) != c.opens) {
                EXPECT_FALSE(shown(other)) << other;
            }
        // The tap is used up in both cases, whether it opened a list or revealed a tool.
        EXPECT_FALSE(tapped->GetComponent<BoxCollider>()->enabled());
        root->GetComponent<WashingScene3>()->setEnabled(false);
        world.Destroy(root);
        world.step(1.0 / 60);
    }
}

TEST_F(WashingSceneTest, TheFlushRunsOnceAndFlowersAndNextFollowTwoAndAHalfSecondsAfterThePull) {
    auto* ws = open<WashingScene3>(toiletScene());
    ASSERT_NE(ws, nullptr);
    ws->ActiveFlowers();  // the shower's rinse message: nothing in the toilet scene
    EXPECT_FALSE(shown("Flowers"));
    // The chain starts with its collider off and its hint hidden. This call makes it ready to be
    // pulled.
    ws->ActiveChain();
    EXPECT_TRUE(at("Chain")->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(shown("ChainHint"));

    // The water starts at once, and the chain loses its collider and hint in the same call, so a
    // second pull cannot start another flush.
    ws->onDragChain();
    EXPECT_TRUE(shown("Fixture/Water"));
    EXPECT_FALSE(at("Chain")->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(shown("ChainHint"));
    EXPECT_EQ(played("flush"), 0);  // the test services carry no flush clip; the call is what counts
    // The two runs sit on either side of the 2.5 second delay: nothing may change by 2.45, and
    // everything must have changed by 2.55. The gap leaves room for whole frames without hiding a
    // wrong delay.
    world.runSeconds(2.45);
    EXPECT_FALSE(shown("Next") || shown("Flowers"));
    EXPECT_TRUE(shown("Fixture/Water"));
    world.runSeconds(0.1);
    EXPECT_TRUE(shown("Next") && shown("Flowers"));
    EXPECT_FALSE(shown("Fixture/Water"));
    EXPECT_EQ(played("happy"), 1);
}

TEST_F(WashingSceneTest, BathTubKeysAreZeroTwoAndFourAndIndexTheTubsDirectly) {
    auto* ws = open<WashingScene2>(tubScene());
    ASSERT_NE(ws, nullptr);
    // The tub scene sets the selected index to 1, where the toilet scene sets 0 and the basin's
    // state sets 2.
    EXPECT_EQ(gm->gameSelectedIndex, 1);
    gm->fixture(GameState::WashingScene2).number = 2;  // chosen on the selection screen: kept until a tub is picked here
    ws->OnBathTupButtonClicked();
    EXPECT_TRUE(shown("Side") && shown("Side/Models"));
    EXPECT_EQ(gm->fixture(GameState::WashingScene2).number, 2);

    // Key 4 is the third entry of the list, so an index by position would show T2. The loop proves
    // that T4 is shown and that the other four are hidden.
    ws->TubsItems(*at("Side/Models/4"));
    EXPECT_EQ(gm->fixture(GameState::WashingScene2).number, 4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shown("Tubs/T" + std::to_string(i)), i == 4) << i;
    EXPECT_EQ(trayLights(6), "100000");
    EXPECT_TRUE(ws->isToiletSelected());
    // A second pick changes the tub and the number but leaves the tray at its first entry. Key 0
    // also checks that zero is accepted as a real choice.
    ws->TubsItems(*at("Side/Models/0"));
    EXPECT_EQ(gm->fixture(GameState::WashingScene2).number, 0);
    EXPECT_TRUE(shown("Tubs/T0"));
    EXPECT_EQ(trayLights(6), "100000");

    // The tub models share the side panel with the cleaners here, so opening one list has to close
    // the other inside the same panel.
    ws->ClickOnTableItem(*at("Tray/0"));
    EXPECT_FALSE(shown("Side/Models"));
    EXPECT_TRUE(shown("Side/Cleaners"));

    // Here the message shows the flower directly; in the toilet scene the same call does nothing,
    // and the flowers wait for the flush.
    ws->ActiveFlowers();
    EXPECT_TRUE(shown("Flower"));
    ws->NextButtonclick();  // no navigation in this world: an error line, the flag still set
    EXPECT_TRUE(gm->fixture(GameState::WashingScene2).finished);
    EXPECT_TRUE(Log::contains("WashingScene3", LogLevel::Error));
}

TEST_F(WashingSceneTest, TheLockPassMatchesTheThreeTubEntriesToTheirKeysByPosition) {
    // The flag is stored under the kind's number and the model's name, and "True" means locked.
    prefs.SetString("2_Bath tub", "True");
    loadServices();
    world.step(1.0 / 60);
    // The catalogue unlocks everything when it is built; lock one again as a stored flag would.
    prefs.SetString("2_Bath tub", "True");
    root = spawn("scene", tubScene());
    world.step(1.0 / 60);
    EXPECT_FALSE(at("Side/Models/0/Lock")->activeSelf());
    // The locked model is the second in the catalogue, with key 2. The pass has to reach the
    // list's second entry; using the key as a list index would land on the third, key 4.
    EXPECT_TRUE(at("Side/Models/2/Lock")->activeSelf());
    EXPECT_FALSE(at("Side/Models/4/Lock")->activeSelf());
    // A reward unlocks it; the broadcast pass takes the icon away without a new scene.
    prefs.SetString("2_Bath tub", "False");
    // No frame is run between the broadcast and the check, so the icon has to go during the call
    // itself.
    world.Broadcast("UpdateUIChanges");
    EXPECT_FALSE(at("Side/Models/2/Lock")->activeSelf());
}

// A kind without a scene class of its own, as a new row would be: here the basin's row, by state.
std::string anyFixtureScene(const std::string& state) {
    // The state is the one thing that varies, so the same tree serves a state that has a fixture
    // kind and one that has none. The five models have keys equal to their positions.
    return R"({"name": "Sink", "components": [{"type": "FixtureWashingScene", "state": ")" + state + R"(", )" +
           common(3) + R"(,
      "fixtures": ["Sinks/0", "Sinks/1", "Sinks/2", "Sinks/3", "Sinks/4"],
      "fixtureInGrid": ["Side/Models/0", "Side/Models/1", "Side/Models/2", "Side/Models/3", "Side/Models/4"],
      "fixtureSideGrid": "Side/Models", "fixtureButton": "FixtureButton", "flower": "Flower"}],
     "children": [)" +
           commonChildren(3, "," + list("Models", k5)) + R"(,
      {"name": "Sinks", "children": [{"name": "0"}, {"name": "1", "active": false}, {"name": "2", "active": false},
                                     {"name": "3", "active": false}, {"name": "4", "active": false}]},
      {"name": "FixtureButton", "components": [{"type": "TweenScale", "from": [1, 1, 1], "to": [1.2, 1.2, 1], "style": "PingPong"},
                                               {"type": "BoxCollider"},
                                               {"type": "UIHighlight", "pulse": "FixtureButton", "target": "FixtureButton"}]},
      {"name": "Flower", "active": false}]})";
}

TEST_F(WashingSceneTest, TheGenericSceneWashesTheKindItsStateNames) {
    prefs.SetString("3_Basin", "True");
    loadServices();
    gm = managers(world).game();
    world.step(1.0 / 60);
    // Stored a second time after the services have loaded, for the same reason as in the tub test:
    // building the catalogue clears the lock.
    prefs.SetString("3_Basin", "True");
    root = spawn("scene", anyFixtureScene("WashingScene"));
    world.step(1.0 / 60);
    auto* ws = root->GetComponent<FixtureWashingScene>();
    ASSERT_NE(ws, nullptr);
    // The component has no index of its own in the JSON; 2 follows from the state WashingScene.
    EXPECT_EQ(gm->gameSelectedIndex, 2);
    EXPECT_TRUE(at("Side/Models/3/Lock")->activeSelf());
    EXPECT_FALSE(at("Side/Models/1/Lock")->activeSelf());

    ws->OnFixtureButtonClicked();
    EXPECT_TRUE(shown("Side") && shown("Side/Models"));
    ws->FixtureItems(*at("Side/Models/1"));
    EXPECT_EQ(gm->fixture(GameState::WashingScene).number, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shown("Sinks/" + std::to_string(i)), i == 1) << i;
    EXPECT_EQ(trayLights(3), "100");
    ws->ActiveFlowers();
    EXPECT_TRUE(shown("Flower"));
    // The finished flag is set even though this world has no navigation to leave with. The error
    // line names the component and the screen it wanted to show next.
    ws->NextButtonclick();
    EXPECT_TRUE(gm->fixture(GameState::WashingScene).finished);
    EXPECT_TRUE(Log::contains("FixtureWashingScene: no GameNavigationController to show WashingScene2", LogLevel::Error));
}

TEST_F(WashingSceneTest, TheGenericSceneOnAStateOfNoKindSaysSoAndIgnoresTaps) {
    // The component still starts on a state without a kind. It logs one clear error and then has
    // to take calls without touching any fixture.
    auto* ws = open<FixtureWashingScene>(anyFixtureScene("Store"));
    ASSERT_NE(ws, nullptr);
    EXPECT_TRUE(Log::contains("FixtureWashingScene: its state Store shows no fixture kind", LogLevel::Error));
    ws->FixtureItems(*at("Side/Models/1"));
    ws->NextButtonclick();
    // The calls above must not fall through to some other kind's data. Sinks/0, shown in the JSON,
    // would have been hidden had the tap on model 1 been obeyed.
    EXPECT_EQ(gm->fixture(GameState::WashingScene).number, 0);
    EXPECT_FALSE(gm->fixture(GameState::WashingScene).finished);
    EXPECT_TRUE(shown("Sinks/0"));
}

TEST_F(WashingSceneTest, WrappingIsSwitchedOnForTheGivenList) {
    auto* ws = open<WashingScene3>(toiletScene());
    ASSERT_NE(ws, nullptr);
    auto* wrap = at("Toilets")->GetComponent<UIWrapContent>();
    // Wrapping is off until asked for, so the check after the call shows a real change.
    EXPECT_FALSE(wrap->wrap);
    ws->ActvieSubscrollWrap(*at("Toilets"));
    EXPECT_TRUE(wrap->wrap);
}

}  // namespace

namespace {

// The source directory is a string literal supplied by the build and joined at compile time, so
// the tests find the assets from any working directory.
const std::string kAssets = SCRUB_SOURCE_DIR "/assets";

// Handed to the loader as its asset check. Clips are looked for as .wav under audio, and any other
// kind as .svg or .png under art; why is written only when nothing is found.
bool assetExists(FieldKind kind, const std::string& name, std::string& why) {
    namespace fs = std::filesystem;
    bool ok = kind == FieldKind::Clip
                  ? fs::exists(kAssets + "/audio/" + name + ".wav")
                  : fs::exists(kAssets + "/art/" + name + ".svg") || fs::exists(kAssets + "/art/" + name + ".png");
    if (!ok) why = "'" + name + "' is not among the game's assets";
    return ok;
}

// file serves twice: with .json added it is the file to load, and by itself it is the name under
// which the template is found.
struct SceneFile {
    const char* file;
    GameState state;
    std::size_t trayLength;
};

struct WashingTemplateTest : CleaningWorld, ::testing::WithParamInterface<SceneFile> {};

// The rules the scene component relies on and cannot check for itself: entries named by their
// number, one list entry per catalogue key in the catalogue's order, a tool for every tray number.
TEST_P(WashingTemplateTest, TheTemplateHoldsWhatTheSceneReliesOn) {
    const SceneFile& f = GetParam();
    // Has to be set before the first load, so that the names in the shared panels are checked as
    // well as those in the scene.
    loader.assetCheck = assetExists;
    ASSERT_TRUE(loader.loadTemplateFile(kAssets + "/scene/panels/buttons_bar.json")) << loader.error();
    ASSERT_TRUE(loader.loadTemplateFile(kAssets + "/scene/panels/surprise_box.json")) << loader.error();
    for (const char* t :
         {"list_entry", "tray_entry", "tool_bar", "washing_layout", "fixture_model", "tool_shampu", "tool_brush",
          "tool_toilet_brush", "tool_shower", "tool_toilet_shower", "tool_shower1", "tool_soap", "tool_towel"})
        ASSERT_TRUE(loader.loadTemplateFile(kAssets + "/scene/panels/" + t + ".json")) << loader.error();
    // The scene's own file comes last, after the shared panels and tools. A failed load ends the
    // test with the loader's own message.
    ASSERT_TRUE(loader.loadTemplateFile(kAssets + "/scene/panels/" + f.file + ".json")) << loader.error();
    loadServices();
    GameManager* gm = managers(world).game();
    // The tree is examined without running a frame, so the values are those of the template and
    // not what a started scene would have made of them.
    GameObject* root = loader.prototype(*loader.find(f.file));
    auto* ws = root->GetComponent<WashingSceneBase>();
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->state, f.state);
    EXPECT_FALSE(ws->isPopup);
    ASSERT_EQ(ws->tableItems.size(), f.trayLength);
    // Tray entry i reveals tool i, so the two lists must be equally long.
    ASSERT_EQ(ws->screenItems.size(), f.trayLength);
    for (std::size_t i = 0; i < f.trayLength; ++i) {
        ASSERT_TRUE(ws->tableItems[i]) << i;
        EXPECT_EQ(ws->tableItems[i]->name(), std::to_string(i));
        EXPECT_TRUE(ws->screenItems[i]) << i;
        EXPECT_FALSE(ws->tableItems[i]->GetComponent<BoxCollider>()->enabled())
            << "tray entry " << i << " starts tappable";
    }
    // Walks the catalogue in its own order beside the list, because locks are matched by position.
    // For the tub the keys 0, 2, 4 must sit at positions 0, 1, 2. An ASSERT inside a lambda leaves
    // the lambda alone, so the remaining checks of the test still run.
    auto sameKeys = [](const ItemDictionary& d, const std::vector<ObjRef>& grid, const char* what) {
        ASSERT_EQ(grid.size(), d.size()) << what;
        std::size_t i = 0;
        for (const auto& [key, item] : d) {
            ASSERT_TRUE(grid[i]) << what << " " << i;
            EXPECT_EQ(grid[i]->name(), key) << what;
            ASSERT_NE(grid[i]->child(0), nullptr) << what << " " << key << " has no lock icon";
            // Lock icons start shown and the scene takes away those not needed, so one hidden in
            // the template would never mark a locked item.
            EXPECT_TRUE(grid[i]->child(0)->activeSelf()) << what << " " << key;
            ++i;
        }
    };
    sameKeys(gm->harpicDictionary, ws->harpicInGrid, "cleaners");
    sameKeys(gm->brushDictionary, ws->brushInGrid, "brushes");
    EXPECT_EQ(ws->harpics.size(), 5u);
    EXPECT_EQ(ws->brushTextures.size(), 5u);
    ASSERT_GE(ws->subscrollViews.size(), 2u);
    // The first entry lit opens the cleaners, the next the brushes.
    EXPECT_EQ(ws->cleanerListEntry, ws->tableItems[0]);
    EXPECT_EQ(ws->brushListEntry, ws->tableItems[1]);
    ASSERT_GE(ws->screenItems[1]->childCount(), 2u);
    EXPECT_NE(ws->screenItems[1]->child(1)->GetComponent<UITexture>(), nullptr);
    const FixtureKind* kind = fixtureKindShownAt(f.state);
    ASSERT_NE(kind, nullptr);
    const ItemDictionary& models = gm->fixture(*kind).dictionary;
    // Every model key has what shows it, and what is shown carries the foam the tools find by its tag.
    auto eachKeyShown = [&](const auto& shown, const char* what) {
        for (const std::string& key : kind->modelKeys) {
            const std::size_t at = std::stoul(key);
            ASSERT_LT(at, shown.size()) << what << " " << key;
            if constexpr (std::is_same_v<std::decay_t<decltype(shown[at])>, Picture>)
                EXPECT_FALSE(shown[at].name.empty()) << what << " " << key;
            else EXPECT_TRUE(shown[at]) << what << " " << key;
        }
    };
    // A lambda cannot refer to itself by name, so it gets itself as a second argument. An object
    // counts when it has the Soap tag and a UITexture together; either one alone adds nothing.
    auto foamsBelow = [](const GameObject& o, auto&& self) -> std::size_t {
        std::size_t n = o.CompareTag("Soap") && o.GetComponent<UITexture>() ? 1 : 0;
        for (std::size_t i = 0; i < o.childCount(); ++i) n += self(*o.child(i), self);
        return n;
    };
    // The toilet keeps one fixture and changes its picture, so foam is counted over the whole
    // fixture and must merely be present. The other scenes have an object per model, each with
    // exactly one foam of its own.
    if (auto* t = dynamic_cast<WashingScene3*>(ws)) {
        sameKeys(models, t->toiletInGrid, "toilets");
        EXPECT_EQ(t->toiletSideGrid.size(), 2u);
        eachKeyShown(t->screenToiletsTextures, "toilet pictures");
        EXPECT_GT(foamsBelow(*root->find("Fixture"), foamsBelow), 0u);
        EXPECT_EQ(ws->screenItems.back()->find("ToiletShower") != nullptr, true);
    } else {
        // Brings the differently named fields of the scene classes under one pair of pointers into
        // the component, without copying. The last branch assumes FixtureWashingScene, so another
        // scene class needs its own branch before it.
        auto fixtureOf = [](WashingSceneBase* w) -> std::pair<const std::vector<ObjRef>*, const std::vector<ObjRef>*> {
            if (auto* b = dynamic_cast<WashingScene2*>(w)) return {&b->bathTub, &b->bathTubInGrid};
            if (auto* p = dynamic_cast<WashingScenePlugIn*>(w)) return {&p->basin, &p->basinInGrid};
            auto* any = dynamic_cast<FixtureWashingScene*>(w);
            return {&any->fixtures, &any->fixtureInGrid};
        };
        auto [objects, grid] = fixtureOf(ws);
        sameKeys(models, *grid, kind->name);
        eachKeyShown(*objects, kind->name);
        for (const std::string& key : kind->modelKeys)
            if (const GameObject* o = (*objects)[std::stoul(key)].get()) {
                EXPECT_EQ(foamsBelow(*o, foamsBelow), 1u) << kind->name << " " << key;
                // rfind with position 0 tests for a prefix. The closing slash makes sure that the
                // model lies below Fixture and not merely beside it under a name that begins the
                // same way.
                EXPECT_EQ(o->path().rfind(root->find("Fixture")->path() + "/", 0), 0u) << kind->name << " " << key;
            }
    }
    EXPECT_FALSE(ws->nextButton->activeSelf());
    EXPECT_FALSE(ws->sideGrids->activeSelf());
}

// The tub's tray has six entries, the other two have three. The file name becomes the test's name,
// so it may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, WashingTemplateTest,
                         ::testing::Values(SceneFile{"washing_scene", GameState::WashingScene, 3},
                                           SceneFile{"washing_scene2", GameState::WashingScene2, 6},
                                           SceneFile{"washing_scene3", GameState::WashingScene3, 3}),
                         [](const auto& info) { return std::string(info.param.file); });

// A tool's parts, kinds of component, pictures' sizes and hit boxes, the whole tree down; the root's
// own name and place are its scene's.
std::string toolShape(const GameObject& o, bool root = true) {
    // Turns a tool into text so that two can be compared with one EXPECT_EQ and a difference shows
    // up readably. A child Handle at 0,0 with a 40 by 200 UITexture at depth 3 gives "Handle 0,0
    // UITexture 40x200@3; []".
    std::ostringstream s;
    if (!root) s << o.name() << " " << o.localPosition.x << "," << o.localPosition.y << " ";
    for (const auto& c : o.components()) {
        s << c->classInfo().name();
        if (auto* w = dynamic_cast<const UIWidget*>(c.get()))
            s << " " << w->width << "x" << w->height << "@" << w->depth;
        if (auto* b = dynamic_cast<const BoxCollider*>(c.get()))
            s << " " << b->size.x << "x" << b->size.y << "+" << b->center.x << "," << b->center.y
              << (b->isTrigger ? " trigger" : "");
        s << "; ";
    }
    s << "[";
    // Children are written in order inside brackets, so moving a part to another parent or
    // changing the order of siblings alters the text even if the parts stay the same.
    for (std::size_t i = 0; i < o.childCount(); ++i) s << toolShape(*o.child(i), false) << " ";
    return s.str() + "]";
}

struct ToolStageTest : CleaningWorld {};

// The tool stage tries the very tools a child plays with: each of its tools is the washing scene's
// one, not a copy of its own that could drift from it.
TEST_F(ToolStageTest, EveryStageToolIsTheWashingScenesOwn) {
    loader.assetCheck = assetExists;
    ASSERT_TRUE(loader.loadTemplateDir(kAssets + "/scene/panels")) << loader.error();
    // The two paths may end in different names, as with Tools/Cleaners/0 and
    // Cleaner/CleanerBottle, because toolShape leaves out the root's name and position.
    struct Pair {
        const char* scene;
        const char* inScene;
        const char* onStage;
    };
    for (const Pair& p : {Pair{"washing_scene", "Tools/Cleaners/0", "Cleaner/CleanerBottle"},
                          Pair{"washing_scene2", "Tools/Brush", "BathBrush/Brush"},
                          Pair{"washing_scene3", "Tools/Brush", "ToiletBrush/Brush"},
                          Pair{"washing_scene", "Tools/Shower", "ShowerStation/ShowerHead"},
                          Pair{"washing_scene2", "Tools/HandShower", "Shower1/ShowerHead"},
                          Pair{"washing_scene2", "Tools/Soap", "SoapStation/SoapBar"},
                          Pair{"washing_scene2", "Tools/Towel", "TowelStation/Towel"}}) {
        GameObject* scene = loader.prototype(*loader.find(p.scene));
        GameObject* stage = loader.prototype(*loader.find("tool_stage"));
        ASSERT_NE(scene->find(p.inScene), nullptr) << p.inScene;
        ASSERT_NE(stage->find(p.onStage), nullptr) << p.onStage;
        EXPECT_EQ(toolShape(*stage->find(p.onStage)), toolShape(*scene->find(p.inScene))) << p.onStage;
    }
    // A tool sounds through the sound manager of the scene it is played in, so the stage's must
    // give it the game's clips: its loop while working, the bacteria's cry, the happy end, and the
    // "no" of a tool let go off its target.
    auto soundManager = [](const std::string& file) {
        // Looks at the components of the file's top-level objects, not at their children, and
        // takes the first SoundManager. The result is a copy, so it outlives the parsed file;
        // without a match it is a null value, which the is_object checks below reject.
        std::ifstream in(kAssets + "/scene/" + file);
        nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
        for (const auto& o : scene.value("objects", nlohmann::json::array()))
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "SoundManager") return c;
        return nlohmann::json();
    };
    const nlohmann::json game = soundManager("game.json"), stage = soundManager("tools.json");
    ASSERT_TRUE(game.is_object());
    ASSERT_TRUE(stage.is_object());
    for (const char* field : {"brushSound", "soapSound", "showerSound", "creamApplySound", "dropingSound",
                              "becteriaSound", "HappySound", "noSound"}) {
        // The game must have the field first. One missing from the stage reads as null and so
        // differs from the game's clip, instead of two missing fields passing as equal.
        ASSERT_TRUE(game.contains(field)) << field;
        EXPECT_EQ(stage.value(field, nlohmann::json()), game[field]) << field;
    }
}

}  // namespace
