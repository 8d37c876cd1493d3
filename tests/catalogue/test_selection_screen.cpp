/*
 * Runs the real selection screen, loaded from its panel templates, under a navigation controller
 * whose other panels are bare stubs. start() builds that scene and pushes the screen; the tests
 * then call its handlers and check which objects are active, what the GameManager remembers and
 * what lies on the navigation stack. Locks live in prefs, so a test can change one while the
 * screen is open and either reopen the screen or broadcast UpdateUIChanges to make the icons
 * follow.
 */
#include <gtest/gtest.h>

#include "base/log.hpp"
#include "base/settings.hpp"
#include "catalogue/selection_screen_panel.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "rewards/item_unlocker.hpp"
#include "sized_renderer.hpp"
#include "support/test_world.hpp"
#include "ui/scroll.hpp"
#include "ui/widgets.hpp"

using namespace scrub;

namespace {

// The real selection screen with stand-ins for the popup and the washing scenes it opens.
struct SelectionScreenTest : test::WorldTest {
    // Supplies picture sizes by name, in place of the world's usual renderer.
    test::SizedRenderer renderer;

    void SetUp() override {
        Settings::clear();
        world.services.renderer = &renderer;
        // Toilets and basins get different sizes so that the later checks can tell them apart: a
        // width of 420 belongs to a toilet picture, a height of 400 to a basin.
        for (int k = 0; k < 5; ++k) {
            renderer.sizes["toilet_" + std::to_string(k)] = {420, 480};
            renderer.sizes["basin_" + std::to_string(k)] = {440, 400};
        }
        renderer.sizes["selection_bg_toilet"] = renderer.sizes["selection_bg_other"] = {1280, 720};
    }
    // Settings are static and outlive the test world, so the locked list has to be removed before
    // the next test.
    void TearDown() override { Settings::clear(); }
    // locked is a comma-separated list of flag keys such as "3_Flush,1_Bath Tub"; an empty one
    // locks nothing. With withScenes false no panel serves the washing states. The templates are
    // loaded before the scene because the scene names them as "@name".
    void start(const std::string& locked = "", bool withScenes = true) {
        Settings::set("lockedItems", locked);
        const std::string dir = std::string(SCRUB_SOURCE_DIR) + "/assets/scene/panels/";
        ASSERT_TRUE(loader.loadTemplateFile(dir + "selection_entry.json")) << loader.error();
        ASSERT_TRUE(loader.loadTemplateFile(dir + "selection_screen.json")) << loader.error();
        std::string panels = R"("@selection_screen", "@watch")";
        // Makes a template with a single BasePanel of the given state, which is enough for
        // navigation to open it. The lambda returns nothing because ASSERT_TRUE can only be used
        // in a void function.
        auto stub = [&](const char* name, const char* state, bool popup) {
            std::string j = std::string(R"({"name": ")") + name +
                            R"(", "components": [{"type": "BasePanel", "state": ")" + state + R"(", "isPopup": )" +
                            (popup ? "true" : "false") + "}]}";
            ASSERT_TRUE(loader.loadTemplateText(name, j, std::string(name) + ".json")) << loader.error();
        };
        stub("menu", "MainMenu", false);
        stub("watch", "WatchVideoPopup", true);
        if (withScenes) {
            stub("basin_scene", "WashingScene", false);
            stub("tub_scene", "WashingScene2", false);
            stub("toilet_scene", "WashingScene3", false);
            panels += R"(, "@basin_scene", "@tub_scene", "@toilet_scene")";
        }
        ASSERT_TRUE(loadScene(R"({"objects": [
          {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]},
          {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera"}]},
          {"name": "Nav", "tag": "GameNavigationController", "components": [{"type": "GameNavigationController",
            "initialState": "MainMenu", "panels": ["@menu", )" +
                              panels + R"(]}]}]})"));
        // One frame lets navigation open its initial MainMenu, so that the selection screen is
        // pushed on top of it and PopMenu() has something to return to.
        frames(1);
        nav()->PushPanel(GameState::SelectionScene);
        frames(2);
    }
    GameManager* gm() const { return managers(world).game(); }
    // By the name the scene's list entries call it.
    void tap(const char* handler, GameObject& entry) {
        // The lookup is by registered name, so a renamed handler fails here at run time and not
        // when the test is compiled.
        const MethodInfo* m = SelectionScreenPanel::staticClass().method(handler);
        ASSERT_NE(m, nullptr) << handler;
        m->call(*screen(), Value(ObjRef(&entry)));
    }
    // Asked of navigation on each call and not kept, so a test that reopens the screen works with
    // the panel navigation holds at that moment.
    SelectionScreenPanel* screen() const {
        return static_cast<SelectionScreenPanel*>(nav()->createdPanel(GameState::SelectionScene));
    }
    GameObject& at(const std::string& path) const {
        GameObject* o = screen()->gameObject().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool lockShown(const std::string& entry) const { return at(entry).child(0)->activeSelf(); }
    UITexture* texture(const std::string& path) const { return at(path).GetComponent<UITexture>(); }
    // Every entry whose lock icon shows, as "List/key".
    std::vector<std::string> shownLocks() const {
        std::vector<std::string> out;
        // Child 0 of an entry is its lock icon, so that child order in the template matters. The
        // result follows the order of these lists, and expected vectors must do the same.
        for (const char* list : {"Kinds", "Models/Toilets", "Models/Tubs", "Models/Basins"})
            for (auto& e : at(list).children())
                if (e->child(0)->activeSelf()) out.push_back(std::string(list) + "/" + e->name());
        return out;
    }
};

TEST_F(SelectionScreenTest, SetUpHidesTheLockOfEveryUnlockedItemAndResetsTheModelChoices) {
    start();
    EXPECT_TRUE(shownLocks().empty());
    // "4_Bath tub" is a tub model and "1_Bath Tub" is the fixture kind; the keys differ in the
    // case of one letter as well as in the number.
    for (const char* key : {"3_Flush", "4_Bath tub", "1_Bath Tub"}) prefs.SetString(key, "True");
    // Popping and pushing makes the screen set itself up again, which is when it reads the changed
    // flags.
    nav()->PopMenu();
    nav()->PushPanel(GameState::SelectionScene);
    frames(2);
    EXPECT_EQ(shownLocks(), (std::vector<std::string>{"Kinds/1", "Models/Toilets/3", "Models/Tubs/4"}));
    // The scene numbers run against the order of the kinds: WashingScene3 holds the toilets,
    // WashingScene2 the tubs and WashingScene the basins. Values other than 0 are stored so that
    // the reset can be seen.
    gm()->fixture(GameState::WashingScene3).number = 3;
    gm()->fixture(GameState::WashingScene2).number = 4;
    gm()->fixture(GameState::WashingScene).number = 2;
    nav()->PopMenu();
    nav()->PushPanel(GameState::SelectionScene);
    frames(2);
    EXPECT_EQ(gm()->fixture(GameState::WashingScene3).number, 0);
    EXPECT_EQ(gm()->fixture(GameState::WashingScene2).number, 0);
    EXPECT_EQ(gm()->fixture(GameState::WashingScene).number, 0);
}

TEST_F(SelectionScreenTest, PickingAKindShowsItsListFixtureAndBackgroundAndTheNextButton) {
    start();
    EXPECT_FALSE(at("Next").activeSelf());
    EXPECT_TRUE(at("Big/Hint").activeSelf());
    struct Case {
        const char* key;
        const char* list;
        const char* big;
        const char* background;
    };
    // Starting with kind 1 makes the first pick change gameSelectedIndex, which is 0 beforehand.
    // The toilets in the middle force the background to change on the way in and again on the way
    // out.
    for (const Case& c : {Case{"1", "Models/Tubs", "Big/Tubs", "selection_bg_other"},
                          Case{"0", "Models/Toilets", "Big/Toilets", "selection_bg_toilet"},
                          Case{"2", "Models/Basins", "Big/Basins", "selection_bg_other"}}) {
        screen()->OnClickTableItem(at(std::string("Kinds/") + c.key));
        EXPECT_EQ(gm()->gameSelectedIndex, std::stoi(c.key));
        EXPECT_TRUE(at("Next").activeSelf());
        EXPECT_TRUE(at("ModelsBg").activeSelf());
        // Checks the lists that should be hidden too, since a pick has to close the list of the
        // kind chosen before it.
        for (const char* list : {"Models/Toilets", "Models/Tubs", "Models/Basins"})
            EXPECT_EQ(at(list).activeSelf(), std::string(list) == c.list) << c.key << " " << list;
        for (const char* big : {"Big/Toilets", "Big/Tubs", "Big/Basins"})
            EXPECT_EQ(at(big).activeSelf(), std::string(big) == c.big) << c.key << " " << big;
        EXPECT_FALSE(at("Big/Hint").activeSelf());
        EXPECT_EQ(texture("Background")->mainTexture.name, c.background);
    }
}

TEST_F(SelectionScreenTest, PickingAModelShowsItAndRemembersIt) {
    start();
    tap("ToiletsItems", at("Models/Toilets/3"));
    // Toilets and basins share one big widget whose picture is swapped, while the tubs below have
    // one object per model, of which only the chosen one is active.
    EXPECT_EQ(texture("Big/Toilets/Toilet")->mainTexture.name, "toilet_3");
    EXPECT_EQ(texture("Big/Toilets/Toilet")->width, 420.f);
    EXPECT_EQ(gm()->fixture(GameState::WashingScene3).number, 3);

    tap("TubsItems", at("Models/Tubs/4"));
    EXPECT_TRUE(at("Big/Tubs/Tub4").activeSelf());
    EXPECT_FALSE(at("Big/Tubs/Tub0").activeSelf());
    EXPECT_FALSE(at("Big/Tubs/Tub2").activeSelf());
    EXPECT_EQ(gm()->fixture(GameState::WashingScene2).number, 4);

    // The entry is shrunk to half size first, so the scale of 1 expected below can only come from
    // the tap.
    at("Models/Basins/2").localScale = {0.5f, 0.5f, 1};
    tap("BasinItems", at("Models/Basins/2"));
    EXPECT_EQ(texture("Big/Basins/Basin")->mainTexture.name, "basin_2");
    EXPECT_EQ(texture("Big/Basins/Basin")->height, 400.f);
    EXPECT_EQ(at("Models/Basins/2").localScale.x, 1.f);
    EXPECT_EQ(gm()->fixture(GameState::WashingScene).number, 2);
    EXPECT_EQ(screen()->lastTapped(), gm()->fixture(GameState::WashingScene).dictionary.at("2"));
}

TEST_F(SelectionScreenTest, TappingALockedItemOnlyOffersItWithItsPicture) {
    start("3_Flush,1_Bath Tub");
    // 1 is neither the reset value 0 nor the tapped model 3, so finding it unchanged afterwards
    // rules out both a reset and a selection.
    gm()->fixture(GameState::WashingScene3).number = 1;
    tap("ToiletsItems", at("Models/Toilets/3"));
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::WatchVideoPopup);
    ItemUnlocker* holder = managers(world).unlocker();
    EXPECT_EQ(holder->itemToUnlock, gm()->fixture(GameState::WashingScene3).dictionary.at("3"));
    EXPECT_EQ(holder->itemToUnlockText, "Flush");
    // The offer carries the picture of the tapped model, while the big widget goes on showing
    // toilet_0.
    EXPECT_EQ(holder->itemToUnlockTexture.name, "toilet_3");
    EXPECT_EQ(gm()->fixture(GameState::WashingScene3).number, 1);
    EXPECT_EQ(texture("Big/Toilets/Toilet")->mainTexture.name, "toilet_0");
    // The popup is closed so that finding it on top again proves the next tap opened it.
    nav()->PopMenu();

    screen()->OnClickTableItem(at("Kinds/1"));
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::WatchVideoPopup);
    EXPECT_EQ(holder->itemToUnlockText, "Bath Tub");
    EXPECT_EQ(holder->itemToUnlockTexture.name, "gift");  // the frame picture for a fixture kind
    EXPECT_FALSE(at("Next").activeSelf());
    // A locked kind is not selected: the index stays 0 instead of becoming 1, and Next stays
    // hidden.
    EXPECT_EQ(gm()->gameSelectedIndex, 0);
}

TEST_F(SelectionScreenTest, RefreshAfterAnUnlockHidesOnlyThatLockOnTheSameScreen) {
    // "1_Basin" locks basin model 1 and not a kind, because kind 1 is called "Bath Tub". That is
    // why it shows up under Models/Basins.
    start("3_Flush,4_Flush,1_Basin");
    screen()->OnClickTableItem(at("Kinds/0"));
    SelectionScreenPanel* before = screen();
    gm()->fixture(GameState::WashingScene3).dictionary.at("4")->setIsLocked(false);
    // Changing the flag alone does not tell the screen; this broadcast makes it read the locks
    // again. It keeps the same panel object and leaves the chosen toilet list open.
    world.Broadcast("UpdateUIChanges");
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(shownLocks(), (std::vector<std::string>{"Models/Toilets/3", "Models/Basins/1"}));
    EXPECT_TRUE(at("Models/Toilets").activeSelf());
}

TEST_F(SelectionScreenTest, AListedKindWithoutItsEntryIsReported) {
    start();
    // An item's key is its position in selectionItemInGrid, so dropping the last of the three
    // entries leaves item '2' without one.
    screen()->selectionItemInGrid.pop_back();
    world.Broadcast("UpdateUIChanges");
    EXPECT_TRUE(Log::contains("SelectionScreenPanel: selectionItemInGrid has no entry 2 for the item '2'"));
}

TEST_F(SelectionScreenTest, NextOpensTheWashingSceneOfTheChosenKind) {
    start();
    const std::pair<int, GameState> cases[] = {
        {0, GameState::WashingScene3}, {1, GameState::WashingScene2}, {2, GameState::WashingScene}};
    // The index is set directly, without a tap on a kind, so only the mapping from index to scene
    // is tested. Each scene is popped again because NextButton() has to start from the selection
    // screen.
    for (auto [index, scene] : cases) {
        gm()->gameSelectedIndex = index;
        screen()->NextButton();
        EXPECT_EQ(nav()->NavigationStackPeek(), scene) << index;
        nav()->PopMenu();
        frames(2);
    }
    // 7 belongs to no kind, and Next must then leave the stack as it is.
    gm()->gameSelectedIndex = 7;
    screen()->NextButton();
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::SelectionScene);
}

TEST_F(SelectionScreenTest, NextWithoutTheWashingScenesLogsAndStays) {
    start("", /*withScenes=*/false);
    // No kind has been picked, so the index is still 0 and Next asks for WashingScene3, the
    // toilets.
    screen()->NextButton();
    EXPECT_EQ(nav()->stack(), (std::vector<GameState>{GameState::MainMenu, GameState::SelectionScene}));
    EXPECT_TRUE(Log::contains("GameNavigationController: PushPanel(WashingScene3): no panel serves that state"));
}

TEST_F(SelectionScreenTest, EntriesThatNameNoItemAreReportedAndChangeNothing) {
    start();
    // The name of the tapped object serves as the item key: "Models/Basins/2" stands for item "2",
    // and "seven" matches nothing.
    GameObject* stray = world.createObject("seven", &screen()->gameObject());
    tap("BasinItems", *stray);
    EXPECT_TRUE(Log::contains("SelectionScreenPanel: the list entry 'seven' names no catalogue item"));
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::SelectionScene);
    EXPECT_EQ(texture("Big/Basins/Basin")->mainTexture.name, "basin_0");
}

}  // namespace

// The two handlers a scene binds by name: the list wrap, and the ad hook that only logs.
TEST_F(SelectionScreenTest, TheSceneBindableWrapAndAdHandlersAnswerByName) {
    start();
    GameObject& toilets = at("Models/Toilets");
    auto* wrap = toilets.GetComponent<UIWrapContent>();
    ASSERT_NE(wrap, nullptr);
    EXPECT_FALSE(wrap->wrap);
    EXPECT_TRUE(screen()->callMethod("ActvieSubscrollWrap", Value(ObjRef(&toilets))));
    EXPECT_TRUE(wrap->wrap);
    // callMethod() returns true here although nothing could be wrapped: it tells that the handler
    // was found, not that it had an effect.
    EXPECT_TRUE(screen()->callMethod("ActvieSubscrollWrap", Value(ObjRef(&at("Big")))));
    EXPECT_TRUE(Log::contains("SelectionScreenPanel: list 'Big' has no UIWrapContent to wrap", LogLevel::Warning));

    // Cleared so that the single record counted below can only come from ShowAd.
    Log::clear();
    EXPECT_TRUE(screen()->callMethod("ShowAd"));
    ASSERT_EQ(Log::records().size(), 1u);
    EXPECT_EQ(Log::records()[0].text, "called");
    EXPECT_EQ(Log::records()[0].level, LogLevel::Info);
    EXPECT_EQ(nav()->stack(), (std::vector<GameState>{GameState::MainMenu, GameState::SelectionScene}));
}
