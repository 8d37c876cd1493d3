/*
 * Drives the navigation controller through scenes built from JSON text and checks its state stack,
 * the panels alive in the world and the events it sends. A helper world registers one template per
 * row of a shared panel table, loads a scene and listens before the first frame, since the
 * controller starts only when that frame is stepped. The tests then push, pop or queue a back key,
 * step frames and compare the stack, component ids and probe entries. Journal and log outlive a
 * single world, so the fixture clears them before each test and some tests clear them again
 * between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "ads/advertisement_manager.hpp"
#include "core/base_panel.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "core/sound_manager.hpp"
#include "services/prefs.hpp"
#include "support/test_world.hpp"
#include "ui/audio_source.hpp"

namespace scrub::test {

// Counts the HideAd calls, so a test can tell whether a back press reached the banner.
class CountingBanner : public BasicAdNetwork {
    SCRUB_COMPONENT(CountingBanner)
public:
    int hides = 0;
    void HideAd() override { ++hides; }
};
SCRUB_DEFINE_COMPONENT(CountingBanner, BasicAdNetwork, nullptr)

}  // namespace scrub::test

using namespace scrub;
using scrub::test::CountingBanner;
using scrub::test::Probe;
using S = GameState;

namespace {

// One row feeds both the template and the expectations. The loader knows the panel as templ and a
// scene refers to it as "@" plus templ, while name becomes the object's name and so the prefix of
// its journal entries, as in "Menu.Start".
struct PanelSpec {
    const char* templ;
    const char* name;
    const char* state;
    bool popup;
};
// The order counts: the scene lists its panels in this order and the startup test expects one
// "Creating Menu" line per row in the same order. LevelSelection, ExitPopUp and Store must stay
// out of the table, because the failing pushes and the failing show rely on no panel serving them.
const PanelSpec kPanels[] = {
    {"consent", "Consent", "GDPRConsentPopup", false},
    {"menu", "Menu", "MainMenu", false},
    {"cleaning", "Cleaning", "CleaningScene", false},
    {"basin", "Basin", "WashingScene", false},
    {"tub", "Tub", "WashingScene2", false},
    {"toilet", "Toilet", "WashingScene3", false},
    {"final", "Final", "FinalScene", false},
    {"video", "Video", "WatchVideoPopup", true},
};

// A panel template placed off the origin and scaled, so the copy's placement under the camera shows.
std::string panelJson(const std::string& name, const std::string& state, bool popup) {
    // The values are pasted in unescaped, so a name or state must not hold quotes or backslashes.
    // The Probe beside the BasePanel is what writes the panel's lifecycle calls to the journal.
    return R"({"name": ")" + name + R"(", "position": [10, 20], "scale": 3,
      "components": [{"type": "BasePanel", "state": ")" +
           state + R"(", "isPopup": )" + (popup ? "true" : "false") + R"(}, {"type": "Probe"}]})";
}

// Gives the inside of a JSON array without its brackets: "@consent", "@menu" and so on up to
// "@video". The separator is empty while nothing has been written, so no comma leads the list.
std::string allPanels() {
    std::string out;
    for (auto& p : kPanels) out += std::string(out.empty() ? "" : ", ") + "\"@" + p.templ + "\"";
    return out;
}

// The extraObjects text goes in directly after the Navigation object, so it has to begin with its
// own comma when it isn't empty. The root carries the Camera tag, and its offset and scale differ
// from those of the templates, so a mix-up between parent and panel placement shows in the
// numbers.
std::string sceneJson(const std::string& panels = allPanels(), const std::string& extraObjects = "") {
    return R"({"objects": [
      {"name": "UI Root", "tag": "Camera", "position": [100, 50], "scale": 0.5},
      {"name": "Navigation", "tag": "GameNavigationController",
       "components": [{"type": "GameNavigationController", "mode": "Prefabs", "initialState": "GDPRConsentPopup",
                       "panels": [)" +
           panels + "]}]}" + extraObjects + "]}";
}

// A world with every panel template; load() builds the scene, whose controller starts on the next frame.
struct NavGame : scrub::test::TestWorld {
    // Borrowed from the world and null until load() has found the controller.
    GameNavigationController* nav = nullptr;
    // States heard from GameStateChanged, oldest first, since load() or the last clear.
    std::vector<GameState> events;

    // Fatal assertions need a function that returns void, which a constructor isn't, so a template
    // that fails to load is recorded here and the loop goes on.
    NavGame() {
        for (auto& p : kPanels)
            EXPECT_TRUE(loader.loadTemplateText(p.templ, panelJson(p.name, p.state, p.popup), "t.json"))
                << loader.error();
    }
    // Reports failure by its result, because a fatal assertion can't be used in a function
    // returning bool; callers wrap the call in ASSERT_TRUE. No frame is stepped here, so a test
    // can still add listeners or objects before the controller starts.
    bool load(const std::string& scene = sceneJson()) {
        if (!loader.loadSceneText(scene, "scene.json")) {
            ADD_FAILURE() << loader.error();
            return false;
        }
        nav = managers(world).navigation();
        if (!nav) return false;
        // Attached before the first frame, so the event for the initial state is recorded too. The
        // handler keeps this pointer, so a NavGame has to stay where it was built once it is
        // loaded.
        nav->GameStateChanged.add([this](GameState g) { events.push_back(g); });
        return true;
    }
    bool start(const std::string& scene = sceneJson()) {
        if (!load(scene)) return false;
        frame();
        return true;
    }
    void frame() { world.step(1.0 / 60); }
    // Pushes, lets the new panels have their first frame, and forgets the events so far.
    void pushAll(const std::vector<GameState>& states) {
        // The pushes land on top of the initial state: {MainMenu} gives the stack
        // GDPRConsentPopup, MainMenu. An empty list is allowed and merely steps the two frames and
        // clears the events.
        for (GameState s : states) nav->PushPanel(s);
        frame();
        frame();
        events.clear();
    }
    // 0 stands for a state without a live copy. Ids can still be compared after the panel they
    // came from is destroyed, whereas a new panel might reuse the old one's address.
    ComponentId liveId(GameState s) const {
        BasePanel* p = nav->createdPanel(s);
        return p ? p->id() : 0;
    }
};

// Counts over the whole journal, across worlds, so a test that builds several worlds has to clear
// it before relying on the number.
int starts(const std::string& name) { return static_cast<int>(scrub::test::only(name + ".Start").size()); }

struct NavigationTest : ::testing::Test {
    void SetUp() override {
        Probe::journal().clear();
        Log::clear();
    }
};

TEST_F(NavigationTest, StartupLogsEachPanelHidesThemAndShowsTheInitialState) {
    NavGame g;
    ASSERT_TRUE(g.load());
    // Starts out true so that a handler that never runs fails the check as well. GameStateChanged
    // comes before the panel's copy exists, unlike TopPanelChanged, which comes after the panel is
    // shown.
    bool shownAtEvent = true;
    g.nav->GameStateChanged.add([&](GameState s) { shownAtEvent = g.nav->createdPanel(s) != nullptr; });
    g.frame();
    EXPECT_FALSE(shownAtEvent);

    std::vector<std::string> creating;
    // Searching backwards from position 0 can only match at the start of the text, which makes
    // this a prefix test.
    for (auto& r : Log::records())
        if (r.text.rfind("Creating Menu ", 0) == 0) creating.push_back(r.text);
    std::vector<std::string> expected;
    for (auto& p : kPanels) expected.push_back(std::string("Creating Menu ") + p.state);
    EXPECT_EQ(creating, expected);
    EXPECT_EQ(g.nav->stack(), (std::vector<GameState>{S::GDPRConsentPopup}));
    EXPECT_EQ(g.events, (std::vector<GameState>{S::GDPRConsentPopup}));
    // Eight panels were announced in the log, yet only the one for the initial state is alive.
    EXPECT_EQ(g.world.CountObjectsOfType<BasePanel>(), 1);
    EXPECT_TRUE(g.nav->gameObject().keepAlive());

    BasePanel* consent = g.nav->createdPanel(S::GDPRConsentPopup);
    ASSERT_NE(consent, nullptr);
    GameObject& o = consent->gameObject();
    EXPECT_EQ(o.parent(), g.world.FindWithTag("Camera"));
    // The copy reads back the template's own position although its parent sits at 100, 50, while
    // its local scale is 1 and not the template's 3.
    EXPECT_FLOAT_EQ(o.position().x, 10);
    EXPECT_FLOAT_EQ(o.position().y, 20);
    EXPECT_FLOAT_EQ(o.localScale.x, 1);
    // The copy's first frame is the one after it was made.
    EXPECT_EQ(starts("Consent"), 0);
    g.frame();
    EXPECT_EQ(starts("Consent"), 1);
}

TEST_F(NavigationTest, PopupLeavesThePanelBeneathLiveAndUnchanged) {
    NavGame g;
    ASSERT_TRUE(g.start());
    g.pushAll({S::MainMenu});
    // Kept to prove later that the menu is the same component and not a new copy that looks alike.
    const ComponentId menu = g.liveId(S::MainMenu);
    g.nav->PushPanel(S::WatchVideoPopup);
    g.frame();
    ASSERT_EQ(g.liveId(S::MainMenu), menu);
    EXPECT_TRUE(g.nav->createdPanel(S::MainMenu)->gameObject().activeInHierarchy());
    EXPECT_EQ(g.world.CountObjectsOfType<BasePanel>(), 2);

    g.nav->PopMenu();
    g.frame();
    EXPECT_EQ(g.liveId(S::MainMenu), menu);
    EXPECT_EQ(g.liveId(S::WatchVideoPopup), 0u);
    // The menu had its first frame inside pushAll. A second Start would mean that closing the
    // popup had rebuilt it.
    EXPECT_EQ(starts("Menu"), 1);
    EXPECT_EQ(scrub::test::only("Video.OnDestroy").size(), 1u);
    // Closing the popup reports the state it uncovers, even though that state's panel was live all
    // along.
    EXPECT_EQ(g.events, (std::vector<GameState>{S::WatchVideoPopup, S::MainMenu}));
}

// The act runs with MainMenu on top of GDPRConsentPopup. The expected stack is listed bottom
// first, and the events are those sent by the act alone.
struct RecreateCase {
    const char* what;
    std::function<void(GameNavigationController&)> act;
    std::vector<GameState> stack;
    std::vector<GameState> events;
};

TEST_F(NavigationTest, NonPopupTransitionsRecreateThePanelWithAFreshFirstFrame) {
    const RecreateCase cases[] = {
        {"pop back under a non-popup",
         [](GameNavigationController& n) {
             // Both calls happen without a frame between them, so the menu is taken away and made
             // again before the world steps.
             n.PushPanel(S::CleaningScene);
             n.PopMenu();
         },
         {S::GDPRConsentPopup, S::MainMenu},
         {S::CleaningScene, S::MainMenu}},
        {"pop to the current state",
         [](GameNavigationController& n) { n.PopMenuToState(S::MainMenu); },
         {S::GDPRConsentPopup, S::MainMenu},
         {S::MainMenu}},
        {"push the current state again",
         [](GameNavigationController& n) { n.PushPanel(S::MainMenu); },
         {S::GDPRConsentPopup, S::MainMenu, S::MainMenu},
         {S::MainMenu}},
    };
    for (auto& c : cases) {
        NavGame g;
        ASSERT_TRUE(g.start());
        g.pushAll({S::MainMenu});
        const ComponentId before = g.liveId(S::MainMenu);
        // The menu has already started once in pushAll and earlier cases left entries of their
        // own. Without this the counts of one Start and one OnDestroy would be too high.
        Probe::journal().clear();

        c.act(*g.nav);
        g.frame();
        g.frame();
        // Checked on its own because a missing panel gives 0, which would also differ from the old
        // id and let the next check pass.
        EXPECT_NE(g.liveId(S::MainMenu), 0u) << c.what;
        EXPECT_NE(g.liveId(S::MainMenu), before) << c.what;
        EXPECT_EQ(scrub::test::only("Menu.OnDestroy").size(), 1u) << c.what;
        EXPECT_EQ(starts("Menu"), 1) << c.what;
        EXPECT_EQ(g.world.CountObjectsOfType<BasePanel>(), 1) << c.what;
        EXPECT_EQ(g.nav->stack(), c.stack) << c.what;
        EXPECT_EQ(g.events, c.events) << c.what;
    }
}

TEST_F(NavigationTest, PopToMainMenuFromTheFinalScenePopsEverythingAboveAtOnce) {
    NavGame g;
    ASSERT_TRUE(g.start());
    g.pushAll({S::MainMenu, S::CleaningScene, S::WashingScene, S::WashingScene2, S::WashingScene3, S::FinalScene});
    g.nav->PopMenuToState(S::MainMenu);
    g.frame();
    EXPECT_EQ(g.nav->stack(), (std::vector<GameState>{S::GDPRConsentPopup, S::MainMenu}));
    // Five states are popped here, but listeners hear only the state that ends up on top, not the
    // ones passed on the way.
    EXPECT_EQ(g.events, (std::vector<GameState>{S::MainMenu}));
    EXPECT_EQ(g.world.CountObjectsOfType<BasePanel>(), 1);
    EXPECT_NE(g.liveId(S::MainMenu), 0u);
    EXPECT_EQ(g.liveId(S::FinalScene), 0u);
}

// The pushes go on top of GDPRConsentPopup, and stackAfter is listed bottom first. The banner
// count is exact, so 0 means the press must leave the banner alone.
struct BackCase {
    const char* what;
    std::vector<GameState> pushes;
    std::vector<GameState> stackAfter;
    int bannerHides;
    bool quits;
};

TEST_F(NavigationTest, BackKeyStopsTheLoopThenPopsOrQuitsAtTheBottom) {
    // Only the press that goes from two states down to one expects the banner to be hidden. With
    // three states the count stays 0, and at the bottom the stack is kept and the world is asked
    // to quit.
    const BackCase cases[] = {
        {"two states", {S::MainMenu}, {S::GDPRConsentPopup}, 1, false},
        {"three states", {S::MainMenu, S::CleaningScene}, {S::GDPRConsentPopup, S::MainMenu}, 0, false},
        {"popup on top", {S::MainMenu, S::WatchVideoPopup}, {S::GDPRConsentPopup, S::MainMenu}, 0, false},
        {"bottom state", {}, {S::GDPRConsentPopup}, 0, true},
    };
    for (auto& c : cases) {
        NavGame g;
        // Uses load() and not start(), so the sound and ad managers are in place before the first
        // frame runs.
        ASSERT_TRUE(g.load());
        GameObject* sound = g.world.createObject("Sound");
        auto* loop = g.world.createObject("Loop", sound)->AddComponent<AudioSource>();
        sound->AddComponent<SoundManager>()->inGameLoopAudioSource = loop;
        GameObject* adsObject = g.world.createObject("Ads");
        auto* banner = adsObject->AddComponent<CountingBanner>();
        adsObject->AddComponent<AdvertisementManager>()->androidBannerAds = {banner};
        g.frame();
        g.pushAll(c.pushes);
        // Started after the pushes and their frames, so that whatever stops the loop happens in
        // the back key's frame. The assertion below keeps the later check from passing on a loop
        // that never played.
        loop->clip = Clip{"brush"};
        loop->Play();
        ASSERT_TRUE(loop->isPlaying());

        // The key is only queued here; the next frame delivers it.
        g.world.pushInput({InputEvent::Kind::Back, {}});
        g.frame();
        // Holds for the bottom state too, where the press pops nothing.
        EXPECT_FALSE(loop->isPlaying()) << c.what;
        EXPECT_EQ(banner->hides, c.bannerHides) << c.what;
        EXPECT_EQ(g.nav->stack(), c.stackAfter) << c.what;
        EXPECT_EQ(g.world.quitRequested(), c.quits) << c.what;
        // Only the frame the key went down in counts.
        g.frame();
        EXPECT_EQ(g.nav->stack(), c.stackAfter) << c.what;
    }
}

TEST_F(NavigationTest, BackKeyWithoutSoundOrAdManagersStillPops) {
    NavGame g;
    ASSERT_TRUE(g.start());
    // Two states is the one arrangement in the table above where a back press also hides the
    // banner, so this covers the path that would use both managers.
    g.pushAll({S::MainMenu});
    g.world.pushInput({InputEvent::Kind::Back, {}});
    g.frame();
    EXPECT_EQ(g.nav->stack(), (std::vector<GameState>{S::GDPRConsentPopup}));
}

struct CallerErrorCase {
    const char* what;
    std::function<void(GameNavigationController&)> act;
    const char* error;
};

TEST_F(NavigationTest, CallerErrorsAreLoggedAndChangeNothing) {
    NavGame g;
    ASSERT_TRUE(g.start());
    const CallerErrorCase cases[] = {
        {"push a state with no panel", [](GameNavigationController& n) { n.PushPanel(S::LevelSelection); },
         "GameNavigationController: PushPanel(LevelSelection): no panel serves that state"},
        {"pop the last state", [](GameNavigationController& n) { n.PopMenu(); },
         "GameNavigationController: PopMenu needs two states on the stack, it holds 1"},
        {"pop to a state not on the stack", [](GameNavigationController& n) { n.PopMenuToState(S::FinalScene); },
         "GameNavigationController: PopMenuToState(FinalScene): that state is not on the stack"},
        {"show a state with no panel", [](GameNavigationController& n) { n.ShowMenuAtState(S::ExitPopUp); },
         "GameNavigationController: ShowPanel with no panel"},
    };
    // One world serves the whole table, since each case has to leave it as it was. The id is taken
    // once, so a panel that was rebuilt would fail even with the right state on show.
    const ComponentId consent = g.liveId(S::GDPRConsentPopup);
    for (auto& c : cases) {
        // Cleared per case so that a message from an earlier one can't satisfy the check.
        Log::clear();
        g.events.clear();
        c.act(*g.nav);
        g.frame();
        EXPECT_TRUE(Log::contains(c.error, LogLevel::Error)) << c.what;
        EXPECT_EQ(g.nav->stack(), (std::vector<GameState>{S::GDPRConsentPopup})) << c.what;
        EXPECT_TRUE(g.events.empty()) << c.what;
        EXPECT_EQ(g.liveId(S::GDPRConsentPopup), consent) << c.what;
        EXPECT_EQ(g.world.CountObjectsOfType<BasePanel>(), 1) << c.what;
    }

    g.nav->PurgeNavigationStack();
    Log::clear();
    // On an empty stack the peek logs an error and answers MainMenu as a fallback, without putting
    // that state on the stack.
    EXPECT_EQ(g.nav->NavigationStackPeek(), S::MainMenu);
    EXPECT_TRUE(Log::contains("GameNavigationController: NavigationStackPeek on an empty stack", LogLevel::Error));
    EXPECT_TRUE(g.nav->stack().empty());
    // Purging hides nothing.
    EXPECT_EQ(g.liveId(S::GDPRConsentPopup), consent);
}

TEST_F(NavigationTest, DuplicateStateInPanelsKeepsTheFirst) {
    NavGame g;
    // A second template for a state that is already served. It has a different object name, so the
    // last check can tell which of the two was used.
    ASSERT_TRUE(g.loader.loadTemplateText("menu2", panelJson("OtherMenu", "MainMenu", false), "menu2.json"));
    ASSERT_TRUE(g.start(sceneJson(R"("@consent", "@menu", "@menu2")")));
    // Both panels are announced, the duplicate included; it is dropped only after that line is
    // logged.
    EXPECT_EQ(Log::count("Creating Menu MainMenu"), 2);
    EXPECT_TRUE(
        Log::contains("GameNavigationController: 'OtherMenu' serves MainMenu like an earlier panel; keeping the first",
                      LogLevel::Error));
    g.nav->PushPanel(S::MainMenu);
    ASSERT_NE(g.nav->createdPanel(S::MainMenu), nullptr);
    EXPECT_EQ(g.nav->createdPanel(S::MainMenu)->gameObject().name(), "Menu");
}

TEST_F(NavigationTest, ObjectModeSwitchesScenePanelsThatKeepTheirState) {
    NavGame g;
    // In this mode the panels are scene objects given by path, and showing or hiding one switches
    // its active flag. Nothing is copied, so the scene needs no templates.
    ASSERT_TRUE(g.start(R"({"objects": [
      {"name": "Panels", "children": [
        {"name": "Menu", "components": [{"type": "BasePanel", "state": "MainMenu"}, {"type": "Probe"}]},
        {"name": "Cleaning", "components": [{"type": "BasePanel", "state": "CleaningScene"}, {"type": "Probe"}]},
        {"name": "Video", "components": [{"type": "BasePanel", "state": "WatchVideoPopup", "isPopup": true},
                                         {"type": "Probe"}]}]},
      {"name": "Navigation", "components": [{"type": "GameNavigationController", "mode": "Objects",
        "initialState": "MainMenu", "panels": ["/Panels/Menu", "/Panels/Cleaning", "/Panels/Video"]}]}]})"));
    GameObject* menu = g.world.find("/Panels/Menu");
    GameObject* cleaning = g.world.find("/Panels/Cleaning");
    GameObject* video = g.world.find("/Panels/Video");
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(cleaning->activeSelf());
    EXPECT_FALSE(video->activeSelf());
    // The two panels now switched off were awake first, so each of the three has its entry.
    EXPECT_EQ(scrub::test::only(".Awake").size(), 3u);

    g.nav->PushPanel(S::WatchVideoPopup);
    EXPECT_TRUE(menu->activeSelf());
    g.nav->PopMenu();
    g.nav->PushPanel(S::CleaningScene);
    // The switch is done within the push itself, with no frame stepped in between.
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(cleaning->activeSelf());
    g.frame();
    g.nav->PopMenu();
    g.frame();
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(cleaning->activeSelf());
    // The menu was switched off and on again but started only once, because it is the same object
    // throughout. In the copying mode the same moves give a second Start.
    EXPECT_EQ(starts("Menu"), 1);
    // Object mode makes no copies, so there is none to return even while the menu is on show.
    EXPECT_EQ(g.nav->createdPanel(S::MainMenu), nullptr);
}

TEST_F(NavigationTest, SecondTaggedControllerDestroysItselfAndBackButtonPops) {
    NavGame g;
    // The spare carries the same tag and comes after the first controller in the scene. One frame
    // is enough for it to be gone, and the first controller stays the one the managers hand out.
    ASSERT_TRUE(g.start(sceneJson(allPanels(), R"(, {"name": "Spare", "tag": "GameNavigationController",
                                       "components": [{"type": "GameNavigationController"}]})")));
    EXPECT_EQ(g.world.find("/Spare"), nullptr);
    EXPECT_EQ(managers(g.world).navigation(), g.nav);
    g.pushAll({S::MainMenu});
    ASSERT_NE(g.nav->createdPanel(S::MainMenu), nullptr);
    g.nav->createdPanel(S::MainMenu)->BackBtnPressed();
    EXPECT_EQ(g.nav->stack(), (std::vector<GameState>{S::GDPRConsentPopup}));
}

TEST(GameStateNames, MatchSceneSpellingAndNumbersForUnnamedValues) {
    EXPECT_EQ(gameStateName(S::MainMenu), "MainMenu");
    EXPECT_EQ(gameStateName(S::GDPRConsentWithdrawalPopup), "GDPRConsentWithdrawalPopup");
    // Pins the number, so a state inserted or removed ahead of this one shows up here.
    EXPECT_EQ(static_cast<int>(S::GDPRConsentPopup), 16);
    EXPECT_EQ(gameStateName(S::DailyBonusPopup), "DailyBonusPopup");
    EXPECT_EQ(gameStateName(S::GrownUpGate), "GrownUpGate");
    EXPECT_EQ(static_cast<int>(S::GrownUpGate), 18);
    // A value without a name comes out as its decimal number, not as an empty text.
    EXPECT_EQ(gameStateName(static_cast<GameState>(999)), "999");
}

}  // namespace

namespace {

// Popping down past a popup must not leave the screen beneath the popup on show: it would be
// drawn, and touched, above the state popped to.
TEST_F(NavigationTest, PopToStateTakesAwayAScreenLeftShownBeneathAPopup) {
    NavGame g;
    ASSERT_TRUE(g.start());
    g.pushAll({S::MainMenu, S::CleaningScene, S::WatchVideoPopup});
    // Confirms the starting point: the popup left the cleaning screen alive beneath it, so the pop
    // below has two panels to take away and not just the top one.
    ASSERT_NE(g.liveId(S::CleaningScene), 0u);
    g.nav->PopMenuToState(S::GDPRConsentPopup);
    g.frame();
    EXPECT_EQ(g.nav->stack(), (std::vector<GameState>{S::GDPRConsentPopup}));
    EXPECT_EQ(g.liveId(S::CleaningScene), 0u);
    EXPECT_EQ(g.liveId(S::WatchVideoPopup), 0u);
    EXPECT_NE(g.liveId(S::GDPRConsentPopup), 0u);
    EXPECT_EQ(g.world.CountObjectsOfType<BasePanel>(), 1);
    EXPECT_EQ(g.events, (std::vector<GameState>{S::GDPRConsentPopup}));
}

}  // namespace

// The top-panel event comes after the panel is shown, once per change and with the new top, so a
// listener can act on the live panel; and what a push hands its panel reaches the shown copy.
TEST_F(NavigationTest, TheTopPanelEventSeesTheShownPanelAndAPushHandsItsArguments) {
    NavGame g;
    ASSERT_TRUE(g.start());
    // What a listener saw at the moment of the event. It is copied out at once because later
    // pushes and pops destroy the panels it was read from.
    struct Heard {
        GameState top;
        bool shown;
        std::string text;
    };
    std::vector<Heard> heard;
    g.nav->TopPanelChanged.add([&](GameState s) {
        BasePanel* p = g.nav->createdPanel(s);
        // "none" means there was no panel at all, while "-" means a panel without a text under
        // that key.
        heard.push_back({s, p && p->gameObject().activeInHierarchy(), p ? p->arguments().text("what", "-") : "none"});
    });
    g.nav->PushPanel(S::MainMenu, {{"what", std::string("menu")}});
    g.nav->PushPanel(S::WatchVideoPopup, {{"what", std::string("duck")}, {"count", 3}});
    g.nav->PopMenu();
    g.nav->PushPanel(S::CleaningScene);
    g.nav->PushPanel(S::FinalScene, {{"what", 7}});  // not a text: the fallback
    g.nav->PopMenuToState(S::MainMenu);
    g.nav->PushPanel(S::CleaningScene);  // a fresh copy: the last push's arguments are not kept
    // MainMenu appears three times. Closing the popup finds the same copy, still holding "menu",
    // but the pop from FinalScene builds a new one, and that gives "-".
    const std::vector<std::tuple<GameState, bool, std::string>> expected{
        {S::MainMenu, true, "menu"},   {S::WatchVideoPopup, true, "duck"}, {S::MainMenu, true, "menu"},
        {S::CleaningScene, true, "-"}, {S::FinalScene, true, "-"},         {S::MainMenu, true, "-"},
        {S::CleaningScene, true, "-"}};
    // Fatal, because the loop below indexes both lists by the same number.
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::make_tuple(heard[i].top, heard[i].shown, heard[i].text), expected[i]);
    }
    // The panel reads them at its first frame.
    g.frame();
    EXPECT_FALSE(g.nav->createdPanel(S::CleaningScene)->arguments().has("what"));
    g.nav->PushPanel(S::WatchVideoPopup, {{"what", std::string("soap")}});
    g.frame();
    EXPECT_EQ(g.nav->createdPanel(S::WatchVideoPopup)->arguments().text("what", "-"), "soap");

    // A push that fails tells nobody.
    heard.clear();
    // No row of the panel table serves Store, so the push fails before there is a change to
    // announce.
    g.nav->PushPanel(S::Store, {{"what", std::string("x")}});
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Log::contains("PushPanel(Store): no panel serves that state", LogLevel::Error));
}
