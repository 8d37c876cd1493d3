/*
 * Plays the demo ad adapters in a small scene and checks what the player sees and is paid. The
 * manager picks an adapter, which puts a card or a banner strip under the camera; game time then
 * runs the card down, after which a rewarded video pays and an interstitial reports itself loaded
 * again. Rewards are observed in two places: the navigation stack and a counter that hears of them
 * by message. Each test must call load before using the manager, since consent and component
 * registration are set up first and the scene text still needs its placeholder filled in.
 */
#include <gtest/gtest.h>

#include "ads/advertisement_manager.hpp"
#include "ads/demo_ad_networks.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "rewards/item_unlocker.hpp"
#include "services/prefs.hpp"
#include "support/test_world.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"

using namespace scrub;

namespace {

// Stands for a surprise box, which hears of the reward by the message.
class RewardCounter : public Component {
    SCRUB_COMPONENT(RewardCounter)
public:
    int rewards = 0;
    void RewardUser() { ++rewards; }
};
// Binding the method under its name is what lets a message reach this class without the sender
// knowing its type.
void bindRewardCounter(ClassBuilder<RewardCounter>& b) { b.method("RewardUser", &RewardCounter::RewardUser); }
SCRUB_DEFINE_COMPONENT(RewardCounter, Component, bindRewardCounter)

const char* kScene = R"({"objects": [
    {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "Nav", "tag": "GameNavigationController", "components": [{"type": "GameNavigationController",
      "mode": "Objects", "initialState": "MainMenu", "panels": ["/Menu", "/TryLater", "/Congrats"]}]},
    {"name": "Menu", "components": [{"type": "BasePanel", "state": "MainMenu"}]},
    {"name": "TryLater", "components": [{"type": "BasePanel", "state": "TryLaterVideoPopup", "isPopup": true}]},
    {"name": "Congrats", "components": [{"type": "BasePanel", "state": "Congratulations", "isPopup": true}]},
    {"name": "Holder", "components": [{"type": "ItemUnlocker"}]},
    {"name": "Box", "components": [{"type": "RewardCounter"}]},
    {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera", "children": [
      {"name": "Button", "components": [{"type": "UITexture", "depth": 50}, {"type": "BoxCollider", "size": [200, 100, 1]}]}]}]},
    {"name": "Ads", "components": [{"type": "AdvertisementManager", "bannerAdPosition": "BOTTOM",
       "androidBannerAds": ["/Ads/Banner"], "androidInterstitialAndVideoAds": ["/Ads/Video", "/Ads/Inter"]}],
     "children": [
      {"name": "Banner", "components": [{"type": "DemoBannerAdNetwork", "adNetwork": "ADMOB", "showAdAt": "DEFAULT",
         "adCategory": "MONETIZATION", "adType": "BANNER"}]},
      {"name": "Video", "components": [{"type": "DemoVideoAdNetwork", "adNetwork": "UNITY", "showAdAt": "INCENTIVIZED",
         "adCategory": "VIDEO", "adType": "REWARDEDVIDEO", "reportNotReady": NOT_READY}]},
      {"name": "Inter", "components": [{"type": "DemoVideoAdNetwork", "adNetwork": "ADMOB", "showAdAt": "GAMEPLAY",
         "adCategory": "MONETIZATION", "adType": "INTERSTITIAL", "adPriority": 1}]}]}]})";

struct DemoAdsTest : scrub::test::WorldTest {
    AdvertisementManager* ads = nullptr;

    void SetUp() override {
        Registry::add(RewardCounter::staticClass());
        prefs.SetInt("ADS_ENABLED", 1);
    }
    // The scene text becomes valid JSON only once the nine-character NOT_READY mark is replaced by
    // true or false. The work is done on a copy, so each test starts from the same text.
    void load(bool notReady = false) {
        std::string scene = kScene;
        scene.replace(scene.find("NOT_READY"), 9, notReady ? "true" : "false");
        ASSERT_TRUE(loader.loadSceneText(scene, "demo_ads.json")) << loader.error();
        world.runFrames(1);
        ads = managers(world).ads();
        ASSERT_NE(ads, nullptr);
    }
    // Fits only the Video and Inter objects; the banner has a different component type. The name
    // must exist under /Ads, because the object found is used at once.
    DemoVideoAdNetwork* adapter(const char* name) const {
        return world.find(std::string("/Ads/") + name)->GetComponent<DemoVideoAdNetwork>();
    }
    // Rewards paid: by the holder (each pushes the congratulations) and heard by the box.
    int rewards() const {
        // One payout therefore counts as 2: one congratulations screen on the stack plus one
        // message heard by the box.
        int paid = 0;
        for (GameState g : managers(world).navigation()->stack()) paid += g == GameState::Congratulations;
        return paid + world.find("/Box")->GetComponent<RewardCounter>()->rewards;
    }
    std::string countdown(GameObject* card) const { return card->find("Countdown")->GetComponent<UILabel>()->text; }
};

TEST_F(DemoAdsTest, RewardedVideoCountsDownOverTheGameThenPaysOutAndGoes) {
    load();
    ads->ShowAd(eAdsLoop::INCENTIVIZED);
    GameObject* card = adapter("Video")->card();
    ASSERT_NE(card, nullptr);
    // The card hangs under the camera, not under the adapter, so it does not disappear merely
    // because the adapter's object is switched off.
    EXPECT_EQ(card->parent(), world.FindWithTag("Camera"));
    auto* dim = card->find("Dim")->GetComponent<UITexture>();
    EXPECT_EQ(dim->mainTexture.name, "dim");
    // The button in the scene has depth 50, so a dim layer at 1000 or more lies well above it and
    // takes its taps.
    EXPECT_GE(dim->depth, 1000);
    EXPECT_LT(dim->color.a, 1.f);
    EXPECT_EQ(card->find("Picture")->GetComponent<UITexture>()->mainTexture.name, "star");
    EXPECT_EQ(countdown(card), "Video ends in 3");
    // A second video is not ready while one plays.
    EXPECT_FALSE(adapter("Video")->isAdReady());

    // Taps land on the card, not on the button beneath it.
    UiInput input(world);
    EXPECT_EQ(input.pick(worldToScreen(world, {0, 0})), card->find("Dim"));
    // The first point is over the button in the middle; this one is near a corner, so the dim
    // layer must reach across the screen and not just cover the button.
    EXPECT_EQ(input.pick(worldToScreen(world, {600, -340})), card->find("Dim"));

    // The extra 0.05 carries the clock clearly past the change of second. The later whole-second
    // steps keep that margin: the label reads 1 at 2.05 seconds of game time, and the video is
    // over at 3.05.
    world.runSeconds(1.05);
    EXPECT_EQ(countdown(card), "Video ends in 2");
    // Game time: a paused game holds the video.
    world.setTimeScale(0);
    // Longer than the whole video, so a countdown that ignored the time scale would have finished
    // and paid.
    world.runSeconds(5);
    EXPECT_EQ(countdown(card), "Video ends in 2");
    world.setTimeScale(1);
    world.runSeconds(1);
    EXPECT_EQ(countdown(card), "Video ends in 1");
    EXPECT_EQ(rewards(), 0);

    world.runSeconds(1);
    EXPECT_EQ(rewards(), 2);  // the holder pays once, and the box hears of it once
    EXPECT_EQ(adapter("Video")->card(), nullptr);
    EXPECT_EQ(world.FindWithTag("Camera")->find("DemoVideoAd"), nullptr);
    EXPECT_TRUE(adapter("Video")->isAdReady());
    EXPECT_EQ(managers(world).navigation()->NavigationStackPeek(), GameState::Congratulations);
}

TEST_F(DemoAdsTest, RewardedCardShowsTheWaitingItemsPicture) {
    load();
    // Without a waiting item the card shows "star", as the countdown test expects; the texture is
    // set before the request so that the card is built with it.
    managers(world).unlocker()->itemToUnlockTexture = Picture{"basin_2"};
    ads->ShowAd(eAdsLoop::INCENTIVIZED);
    ASSERT_NE(adapter("Video")->card(), nullptr);
    EXPECT_EQ(adapter("Video")->card()->find("Picture")->GetComponent<UITexture>()->mainTexture.name, "basin_2");
}

TEST_F(DemoAdsTest, NotReadyVideoLeadsToTheTryLaterPopup) {
    load(/*notReady=*/true);
    ads->ShowAd(eAdsLoop::INCENTIVIZED);
    EXPECT_EQ(adapter("Video")->card(), nullptr);
    EXPECT_EQ(managers(world).navigation()->NavigationStackPeek(), GameState::TryLaterVideoPopup);
    // Outlasts the three-second countdown, so a video that was started unseen would have paid by
    // now.
    world.runSeconds(4);
    EXPECT_EQ(rewards(), 0);
}

TEST_F(DemoAdsTest, InterstitialReportsItselfLoadedAgainAfterEachShowingAndPaysNothing) {
    load();
    // The test makes no report of its own, so the adapter must have reported itself loaded during
    // startup.
    EXPECT_TRUE(adapter("Inter")->configuration.AdReady());
    ads->ShowAd(eAdsLoop::GAMEPLAY);
    ASSERT_NE(adapter("Inter")->card(), nullptr);
    // Showing uses up the report, and it returns only after the card has run its course.
    EXPECT_FALSE(adapter("Inter")->configuration.AdReady());
    world.runSeconds(3.1);
    EXPECT_EQ(adapter("Inter")->card(), nullptr);
    EXPECT_EQ(rewards(), 0);
    EXPECT_TRUE(adapter("Inter")->configuration.AdReady());
    ads->ShowAd(eAdsLoop::GAMEPLAY);
    EXPECT_NE(adapter("Inter")->card(), nullptr);
}

TEST_F(DemoAdsTest, AVideoCutShortRemovesTheCardAndPaysNothing) {
    load();
    ads->ShowAd(eAdsLoop::INCENTIVIZED);
    ASSERT_NE(adapter("Video")->card(), nullptr);
    world.runSeconds(1);
    world.find("/Ads")->SetActive(false);
    world.runFrames(1);
    EXPECT_EQ(world.FindWithTag("Camera")->find("DemoVideoAd"), nullptr);
    world.find("/Ads")->SetActive(true);
    // After reactivation, enough time passes for a full countdown, so a video that resumed or
    // restarted would pay and fail the check.
    world.runSeconds(4);
    EXPECT_EQ(rewards(), 0);
}

TEST_F(DemoAdsTest, BannerStripIsSwitchedByShowAndHide) {
    load();
    // The strip already exists after startup, but switched off; showing and hiding only toggle
    // this same object.
    GameObject* strip = world.FindWithTag("Camera")->find("DemoBanner");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->activeSelf());
    EXPECT_LT(strip->localPosition.y, -300.f);
    EXPECT_EQ(strip->find("Text")->GetComponent<UILabel>()->text, "Your ad here");
    EXPECT_EQ(strip->GetComponent<UITexture>()->mainTexture.name, "white");
    ads->ShowBannerAd();
    EXPECT_TRUE(strip->activeSelf());
    ads->HideBannerAd();
    EXPECT_FALSE(strip->activeSelf());
    // Without consent it stays off.
    prefs.SetInt("ADS_ENABLED", 0);
    // The strip was hidden just before, so if it is still off the show request had no effect.
    ads->ShowBannerAd();
    EXPECT_FALSE(strip->activeSelf());
}

}  // namespace
