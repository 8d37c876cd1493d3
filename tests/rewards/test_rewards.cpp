/*
 * Plays the reward flow in the real game: an item waits in the ItemUnlocker, a popup or the store
 * asks for a video, and the watched video unlocks the item, sends messages and pushes the
 * congratulations. The tests call the button handlers directly, let simulated time pass and then
 * read the navigation stack, the preferences and what a RewardListener heard. SetUp puts the
 * renderer and the listener's class in place; start() must run before offer() or panel(), as it
 * loads the game and brings it to the main menu.
 */
#include <gtest/gtest.h>

#include "ads/advertisement_manager.hpp"
#include "ads/demo_ad_networks.hpp"
#include "base/settings.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "rewards/item_unlocker.hpp"
#include "rewards/picture_fit.hpp"
#include "rewards/reward_popups.hpp"
#include "rewards/store_panel.hpp"
#include "sized_renderer.hpp"
#include "support/test_world.hpp"
#include "ui/button.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

using namespace scrub;

namespace {

// Stands for a screen beneath the popups: notes the messages it hears and, at the refresh,
// what the reward had already done by then.
class RewardListener : public Component {
    SCRUB_COMPONENT(RewardListener)
public:
    std::vector<std::string> heard;
    // These start as true so that a refresh that never arrives fails the tests, which expect
    // false.
    bool lockedAtRefresh = true, savedAtRefresh = true, congratulatedAtRefresh = true;
    void UpdateUIChanges() {
        heard.push_back("UpdateUIChanges");
        auto* gm = managers(world()).game();
        lockedAtRefresh = gm->SelectionItemDictionary.at("2")->isLocked();
        // Preferences that are not dirty have nothing left to write, so false here means that the
        // save had not happened yet.
        savedAtRefresh = !world().services.prefs->dirty();
        congratulatedAtRefresh = managers(world()).navigation()->NavigationStackPeek() == GameState::Congratulations;
    }
    void NavigateToSelection() { heard.push_back("NavigateToSelection"); }
    void ToggleSurprizeBoxClicked() { heard.push_back("ToggleSurprizeBoxClicked"); }
    void RewardUser() { heard.push_back("RewardUser"); }
};
// Messages are sent by name, so heard can only hold those whose handlers are bound here.
void bindRewardListener(ClassBuilder<RewardListener>& b) {
    b.method("UpdateUIChanges", &RewardListener::UpdateUIChanges)
        .method("NavigateToSelection", &RewardListener::NavigateToSelection)
        .method("ToggleSurprizeBoxClicked", &RewardListener::ToggleSurprizeBoxClicked)
        .method("RewardUser", &RewardListener::RewardUser);
}
SCRUB_DEFINE_COMPONENT(RewardListener, Component, bindRewardListener)

// The real game past its consent popup, with a listener for the messages a reward sends.
struct RewardsTest : test::WorldTest {
    test::SizedRenderer renderer;

    void SetUp() override {
        // The sizes cover each way of fitting: wide and tall are too long on one side, square on
        // both sides equally. Small stays within the bound of 90 and poster within that of 290, so
        // neither may be scaled.
        renderer.sizes = {{"wide", {200, 100}},  {"tall", {100, 200}},   {"small", {80, 60}},    {"square", {120, 120}},
                          {"photo", {300, 200}}, {"poster", {200, 280}}, {"basin_2", {440, 400}}};
        // The listener is later spawned from JSON by its type name, so its class has to be
        // registered before that.
        Registry::add(RewardListener::staticClass());
        world.services.renderer = &renderer;
        prefs.SetInt("ADS_ENABLED", 1);
    }
    // Settings outlive the fixture; without this a "notready" video would carry over into the next
    // test.
    void TearDown() override { Settings::clear(); }
    // The game on its main menu; locked names preference keys to lock after the catalogue build.
    void start(std::initializer_list<const char*> locked = {}, bool videoReady = true) {
        ASSERT_TRUE(loadGame());
        if (!videoReady) Settings::set("demoVideoAd", "notready");
        frames(3);
        ASSERT_EQ(state(), "MainMenu");
        for (const char* key : locked) prefs.SetString(key, "True");
        // Leaves the preferences clean, so that a dirty state seen later comes from the reward and
        // not from these locks.
        prefs.Save();
        // Spawned only after the first frames, so heard does not contain messages from the start
        // of the game.
        m_listener = spawn("listener", R"({"name": "Listener", "components": [{"type": "RewardListener"}]})")
                         ->GetComponent<RewardListener>();
    }
    GameManager* gm() const { return managers(world).game(); }
    ItemUnlocker* holder() const { return managers(world).unlocker(); }
    std::shared_ptr<BaseItem> basinKind() const { return gm()->SelectionItemDictionary.at("2"); }
    template <class T>
    T* panel(GameState g) const {
        // Null when the panel has not been created. The cast is unchecked, so T has to be the
        // class that belongs to g.
        BasePanel* p = nav()->createdPanel(g);
        return p ? static_cast<T*>(p) : nullptr;
    }
    RewardListener* listener() const { return m_listener; }
    DemoVideoAdNetwork* video() { return find("/AdvertisementManager/DemoVideo")->GetComponent<DemoVideoAdNetwork>(); }
    // The consent popup stays at the bottom of the stack throughout, so callers name only what
    // lies above it: stack({MainMenu}) gives GDPRConsentPopup, MainMenu.
    std::vector<GameState> stack(std::initializer_list<GameState> s) const {
        std::vector<GameState> out{GameState::GDPRConsentPopup};
        out.insert(out.end(), s.begin(), s.end());
        return out;
    }
    // Fills the holder as the openers do, and opens the popup.
    void offer(const std::string& picture = "wide") {
        // The holder is filled before the push because the popup shows what waits there. The
        // picture may differ from the basin's own, which lets a test choose the size.
        holder()->itemToUnlock = basinKind();
        holder()->itemToUnlockText = "Basin";
        holder()->itemToUnlockTexture = Picture{picture};
        nav()->PushPanel(GameState::WatchVideoPopup);
        frames(1);
    }
    // The store has to be open, since the panel is used without a null check.
    UITexture* storeButton(const char* card) const {
        return panel<StorePanel>(GameState::Store)
            ->gameObject()
            .find(std::string("Card/") + card + "/Watch")
            ->GetComponent<UITexture>();
    }

private:
    RewardListener* m_listener = nullptr;
};

TEST(PictureFit, LongerSideIsBroughtDownToTheBound) {
    struct Case {
        float w, h, bound, wantW, wantH;
    };
    // A picture of 300 by 200 within 290 is scaled by 290/300, which gives 290 by 193.333. One
    // that already fits keeps its size, also when it just meets the bound (90 by 90) or has a side
    // of zero (0 by 50).
    const Case cases[] = {
        {200, 100, 90, 90, 45},         {100, 200, 90, 45, 90},    {80, 60, 90, 80, 60}, {120, 120, 90, 90, 90},
        {300, 200, 290, 290, 193.333f}, {200, 280, 290, 200, 280}, {90, 90, 90, 90, 90}, {0, 50, 90, 0, 50},
    };
    for (const Case& c : cases) {
        Vec2 got = fittedPictureSize(c.w, c.h, c.bound);
        EXPECT_NEAR(got.x, c.wantW, 0.01) << c.w << "x" << c.h << " within " << c.bound;
        EXPECT_NEAR(got.y, c.wantH, 0.01) << c.w << "x" << c.h << " within " << c.bound;
    }
}

TEST_F(RewardsTest, PopupsFitTheWaitingPictureAndLockTheProportionsToTheSideBroughtDown) {
    start();
    struct Case {
        const char* picture;
        GameState popup;
        float w, h;
        UITexture::AspectRatio aspect;
    };
    // The watch-video popup fits pictures into 90 and the congratulations into 290. The side
    // brought down to the bound becomes the base of the proportions; a square counts as width, and
    // a picture that was not scaled stays Free.
    const Case cases[] = {
        {"wide", GameState::WatchVideoPopup, 90, 45, UITexture::AspectRatio::BasedOnWidth},
        {"tall", GameState::WatchVideoPopup, 45, 90, UITexture::AspectRatio::BasedOnHeight},
        {"small", GameState::WatchVideoPopup, 80, 60, UITexture::AspectRatio::Free},
        {"square", GameState::WatchVideoPopup, 90, 90, UITexture::AspectRatio::BasedOnWidth},
        {"photo", GameState::Congratulations, 290, 193.333f, UITexture::AspectRatio::BasedOnWidth},
        {"poster", GameState::Congratulations, 200, 280, UITexture::AspectRatio::Free},
    };
    for (const Case& c : cases) {
        // A text of its own for each case shows up a label left over from the one before.
        holder()->itemToUnlockText = std::string("Item ") + c.picture;
        holder()->itemToUnlockTexture = Picture{c.picture};
        nav()->PushPanel(c.popup);
        frames(2);
        BasePanel* p = nav()->createdPanel(c.popup);
        ASSERT_NE(p, nullptr);
        UITexture* tex = c.popup == GameState::WatchVideoPopup
                             ? panel<WatchVideoPopup>(c.popup)->itemToUnlockTexture.get()
                             : panel<CongratzPopup>(c.popup)->imageHolder.get();
        UILabel* label = c.popup == GameState::WatchVideoPopup ? panel<WatchVideoPopup>(c.popup)->itemToUnloclText.get()
                                                               : panel<CongratzPopup>(c.popup)->imageName.get();
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->mainTexture.name, c.picture);
        EXPECT_NEAR(tex->width, c.w, 0.01) << c.picture;
        EXPECT_NEAR(tex->height, c.h, 0.01) << c.picture;
        EXPECT_EQ(tex->keepAspectRatio, c.aspect) << c.picture;
        EXPECT_EQ(label->text, std::string("Item ") + c.picture);
        // Popped so that the next case can push the same kind of popup with another picture.
        nav()->PopMenu();
        frames(1);
    }
}

TEST_F(RewardsTest, WatchedVideoUnlocksRefreshesSavesThenCongratulatesAndTheCongratulationsCloseAfterSixSeconds) {
    start({"2_Basin"});
    ASSERT_TRUE(basinKind()->isLocked());
    offer("basin_2");
    panel<WatchVideoPopup>(GameState::WatchVideoPopup)->OnWatchVideoButtonClicked();
    // The click alone does not start the video: a gate comes first and has to be answered.
    ASSERT_TRUE(answerGate());
    frames(1);
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu}));
    // The card stands for the running demo video and is null while none runs. It shows the picture
    // of the waiting item.
    ASSERT_NE(video()->card(), nullptr);
    EXPECT_EQ(video()->card()->find("Picture")->GetComponent<UITexture>()->mainTexture.name, "basin_2");

    // The demo video lasts about three seconds. The checks at 2.9 and 3.1 seconds close in on its
    // end, so the item can be neither unlocked early nor left locked.
    seconds(2.9);
    EXPECT_TRUE(basinKind()->isLocked());
    seconds(0.2);
    EXPECT_FALSE(basinKind()->isLocked());
    EXPECT_EQ(prefs.GetString("2_Basin"), "False");
    // Unlocked before the refresh, saved and congratulated only after it.
    EXPECT_EQ(listener()->heard, std::vector<std::string>({"UpdateUIChanges", "RewardUser"}));
    EXPECT_FALSE(listener()->lockedAtRefresh);
    EXPECT_FALSE(listener()->savedAtRefresh);
    EXPECT_FALSE(listener()->congratulatedAtRefresh);
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu, GameState::Congratulations}));
    ASSERT_NE(panel<CongratzPopup>(GameState::Congratulations), nullptr);
    EXPECT_EQ(panel<CongratzPopup>(GameState::Congratulations)->imageName->text, "Basin");

    GameObject* congrats = &panel<CongratzPopup>(GameState::Congratulations)->gameObject();
    // The popup is fully opaque at 4.9 seconds, fading but still on the stack at 5.5 and popped by
    // 6.1. Its object is not touched after that, as it may be gone.
    seconds(4.9);
    EXPECT_EQ(congrats->GetComponent<UIWidget>()->alpha(), 1.f);
    seconds(0.6);
    EXPECT_LT(congrats->GetComponent<UIWidget>()->alpha(), 1.f);
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::Congratulations);
    seconds(0.6);
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu}));
    // The holder keeps its fields after the reward.
    EXPECT_EQ(holder()->itemToUnlock, basinKind());
    EXPECT_EQ(holder()->itemToUnlockText, "Basin");
}

TEST_F(RewardsTest, RewardWithoutAWaitingItemStillCongratulatesAndTheFlagSendsToTheSelection) {
    start();
    holder()->itemToUnlockText = "Last one";
    // Called directly, not by message, so the listener hears just the refresh. After a video it
    // hears RewardUser as well, behind UpdateUIChanges, because the holder sends the refresh while
    // it handles the message.
    holder()->RewardUser();
    frames(1);
    EXPECT_EQ(listener()->heard, std::vector<std::string>({"UpdateUIChanges"}));
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::Congratulations);
    EXPECT_EQ(panel<CongratzPopup>(GameState::Congratulations)->imageName->text, "Last one");
    nav()->PopMenu();

    gm()->onUnlockCharacterClicked = true;
    // No frame runs before the check, so the messages must arrive within the call. The list still
    // holds the refresh from the first reward, hence two of them before NavigateToSelection.
    holder()->RewardUser();
    EXPECT_EQ(listener()->heard,
              std::vector<std::string>({"UpdateUIChanges", "UpdateUIChanges", "NavigateToSelection"}));
}

// The popup shows what it was pushed with, the reward's item, though an opener fills the holder
// anew before the popup's first frame; pushed with nothing, it shows what waits in the holder.
TEST_F(RewardsTest, TheCongratulationsShowWhatTheyWerePushedWith) {
    start();
    holder()->itemToUnlockText = "Basin";
    holder()->itemToUnlockTexture = Picture{"basin_2"};
    holder()->RewardUser();
    // The holder is refilled before any frame has run, so the popup can only show Basin if its
    // content was taken at the push.
    holder()->itemToUnlockText = "Soap";
    holder()->itemToUnlockTexture = Picture{"wide"};
    frames(1);
    auto* popup = panel<CongratzPopup>(GameState::Congratulations);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->imageName->text, "Basin");
    EXPECT_EQ(popup->imageHolder->mainTexture.name, "basin_2");
    nav()->PopMenu();
    frames(1);

    nav()->PushPanel(GameState::Congratulations);
    frames(1);
    popup = panel<CongratzPopup>(GameState::Congratulations);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->imageName->text, "Soap");
    EXPECT_EQ(popup->imageHolder->mainTexture.name, "wide");
}

TEST_F(RewardsTest, NoVideoReadyLeadsToTryLaterWhichGivesUpThePendingUnlock) {
    start({"2_Basin"}, /*videoReady=*/false);
    // Set by hand as if an unlock had been asked for from the selection; the try-later answer has
    // to clear it.
    gm()->onUnlockCharacterClicked = true;
    offer();
    panel<WatchVideoPopup>(GameState::WatchVideoPopup)->OnWatchVideoButtonClicked();
    ASSERT_TRUE(answerGate());
    frames(1);
    // The try-later popup takes the place of the watch-video popup and does not lie on top of it.
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu, GameState::TryLaterVideoPopup}));
    EXPECT_FALSE(gm()->onUnlockCharacterClicked);
    panel<TryLaterVideoPopup>(GameState::TryLaterVideoPopup)->OnOKButtonClicked();
    // Longer than the three seconds of a demo video, so one started by mistake would have unlocked
    // the basin by now.
    seconds(4);
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu}));
    EXPECT_TRUE(basinKind()->isLocked());
    EXPECT_EQ(listener()->heard, std::vector<std::string>({"ToggleSurprizeBoxClicked"}));
}

TEST_F(RewardsTest, WithoutConsentWatchingOnlyClosesThePopup) {
    start({"2_Basin"});
    // Consent is taken back only here, after the game has reached the main menu with it.
    gm()->setAds_Enabled(false);
    offer();
    panel<WatchVideoPopup>(GameState::WatchVideoPopup)->OnWatchVideoButtonClicked();
    ASSERT_TRUE(answerGate());
    seconds(5);
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu}));
    EXPECT_EQ(video()->card(), nullptr);
    // Not even ToggleSurprizeBoxClicked is sent, unlike after a cancel or when no video is ready.
    EXPECT_TRUE(listener()->heard.empty());
    EXPECT_TRUE(basinKind()->isLocked());
}

TEST_F(RewardsTest, CancelGivesUpAndTellsTheSurpriseBoxesAndStoreSwapsThePopupForTheStore) {
    start({"2_Basin"});
    gm()->onUnlockCharacterClicked = true;
    offer();
    // The count covers all plays so far, so the test compares it with the value from before the
    // click.
    const int clicks = played("button_click");
    panel<WatchVideoPopup>(GameState::WatchVideoPopup)->OnCancelButtonClicked();
    frames(1);
    EXPECT_EQ(played("button_click"), clicks + 1);
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu}));
    EXPECT_FALSE(gm()->onUnlockCharacterClicked);
    EXPECT_EQ(listener()->heard, std::vector<std::string>({"ToggleSurprizeBoxClicked"}));
    EXPECT_TRUE(basinKind()->isLocked());

    offer();
    panel<WatchVideoPopup>(GameState::WatchVideoPopup)->OnStoreButtonClicked();
    frames(1);
    // The store replaces the popup, so closing the store leads back to the main menu and not to
    // the old offer.
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu, GameState::Store}));
}

TEST_F(RewardsTest, StoreSellsTheLockedBasinByVideoAndGreysWhatItCannotSell) {
    start({"2_Basin"});
    // A mark in the holder: it must still be there after the clicks on categories that have
    // nothing to sell.
    holder()->itemToUnlockText = "Before";
    nav()->PushPanel(GameState::Store);
    frames(1);
    auto* store = panel<StorePanel>(GameState::Store);
    ASSERT_EQ(store->categoriesList.size(), 1u);
    // The button picture tells three cases apart: btn_watch for a locked item on offer,
    // btn_watch_soon for a category with no item behind it, and btn_watch_greyed for an item
    // already unlocked.
    EXPECT_EQ(storeButton("One")->mainTexture.name, "btn_watch");
    EXPECT_TRUE(storeButton("One")->gameObject().GetComponent<UIButton>()->isEnabled());
    // Nothing stands behind categories two and three yet: still to come, not bought.
    for (const char* card : {"Two", "Three"}) {
        EXPECT_EQ(storeButton(card)->mainTexture.name, "btn_watch_soon") << card;
        EXPECT_FALSE(storeButton(card)->gameObject().GetComponent<UIButton>()->isEnabled()) << card;
    }
    const int clicks = played("button_click");
    // The handlers are called past the disabled buttons. No frame runs between the two calls, so
    // the second meets a store that is already popped, and it must not pop the main menu as well.
    store->OnCategoryThreeClicked();
    store->OnCategoryTwoClicked();  // the popped store's handler still reads only its own list
    frames(1);
    EXPECT_EQ(played("button_click"), clicks + 2);
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu}));
    EXPECT_EQ(holder()->itemToUnlockText, "Before");
    EXPECT_EQ(video()->card(), nullptr);

    // Category one asks for the video at once, without the watch-video popup.
    nav()->PushPanel(GameState::Store);
    frames(1);
    panel<StorePanel>(GameState::Store)->OnCategoryOneClicked();
    ASSERT_TRUE(answerGate());
    frames(1);
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu}));
    EXPECT_EQ(holder()->itemToUnlockText, "Basin");
    EXPECT_EQ(holder()->itemToUnlockTexture.name, "basin_2");
    EXPECT_EQ(holder()->itemToUnlock, basinKind());
    ASSERT_NE(video()->card(), nullptr);
    seconds(3.1);
    EXPECT_FALSE(basinKind()->isLocked());
    EXPECT_FALSE(
        gm()->fixture(GameState::WashingScene).dictionary.at("2")->isLocked());  // the basin model shares the flag
    // Takes the congratulations off, so that the store opens directly above the main menu again.
    nav()->PopMenu();

    nav()->PushPanel(GameState::Store);
    frames(1);
    EXPECT_EQ(storeButton("One")->mainTexture.name, "btn_watch_greyed");
    EXPECT_FALSE(storeButton("One")->gameObject().GetComponent<UIButton>()->isEnabled());
    // With the basin unlocked, the handler closes the store but asks for no video.
    panel<StorePanel>(GameState::Store)->OnCategoryOneClicked();
    frames(1);
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu}));
    EXPECT_EQ(video()->card(), nullptr);
}

TEST_F(RewardsTest, CongratulationsLeaveAPopupThatCameOnTopOfThemAlone) {
    start();
    // No item waits here, but a reward without one still pushes the congratulations.
    holder()->RewardUser();
    nav()->PushPanel(GameState::TryLaterVideoPopup);
    // Past the six seconds after which the congratulations close themselves. Popping the top of
    // the stack blindly would remove the try-later popup, so both have to stay.
    seconds(6.5);
    EXPECT_EQ(nav()->stack(), stack({GameState::MainMenu, GameState::Congratulations, GameState::TryLaterVideoPopup}));
    EXPECT_TRUE(Log::contains("CongratzPopup: TryLaterVideoPopup is on top, not the congratulations; leaving it"));
}

// The lock setting is applied when the game manager wakes, right after the catalogue build.
struct LockedItemsTest : test::WorldTest {
    void TearDown() override { Settings::clear(); }
};

TEST_F(LockedItemsTest, SettingLocksListedKeysOrAllAndReportsUnknownOnes) {
    const char* scene = R"({"objects": [{"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]}]})";
    // Spaces around a key are dropped but those inside it count, so " 4_Bath tub " locks "4_Bath
    // tub". The unknown key is reported and does not keep the others from being locked.
    Settings::set("lockedItems", " 0_Flush, 4_Bath tub ,9_Nothing");
    ASSERT_TRUE(loadScene(scene));
    GameManager* gm = managers(world).game();
    EXPECT_TRUE(gm->fixture(GameState::WashingScene3).dictionary.at("0")->isLocked());
    EXPECT_TRUE(gm->fixture(GameState::WashingScene2).dictionary.at("4")->isLocked());
    EXPECT_FALSE(gm->fixture(GameState::WashingScene3).dictionary.at("1")->isLocked());
    EXPECT_EQ(Log::count("lockedItems: no catalogue item is stored under '9_Nothing'"), 1);

    // A second manager destroys itself but builds (and locks) all the same; the flags are shared.
    Settings::set("lockedItems", "all");
    // Loaded into the same world, where gm is still the first manager. Its dictionaries show the
    // locks set by the second one because both share the stored flags.
    ASSERT_TRUE(loadScene(scene, "again.json"));
    for (const ItemDictionary* d :
         {&gm->fixture(GameState::WashingScene3).dictionary, &gm->fixture(GameState::WashingScene2).dictionary,
          &gm->fixture(GameState::WashingScene).dictionary, &gm->harpicDictionary, &gm->brushDictionary,
          &gm->SelectionItemDictionary})
        for (const auto& [key, item] : *d) EXPECT_TRUE(item->isLocked()) << item->lockKey();
}

}  // namespace
