#include <gtest/gtest.h>

#include <memory>

#include "ads/advertisement_manager.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "services/prefs.hpp"
#include "support/test_world.hpp"

using namespace scrub;

namespace {

using Names = std::vector<std::string>;

// One list for the whole test program, created on first use. It is handed out by reference so that
// adapters can append to it and tests can clear it.
Names& journal() {
    static Names j;
    return j;
}

// An adapter that does what the scene tells it and notes every call the manager makes.
class ScriptedAd : public BasicAdNetwork {
    SCRUB_COMPONENT(ScriptedAd)
public:
    eAdsNetwork network = eAdsNetwork::DEFAULT;
    // Tests flip this while the game runs to make a video available or missing. An interstitial
    // does not depend on it: the cases below show one with this still false, once it has been
    // reported as loaded.
    bool ready = false;
    void InitNetwork() override { note("init"); }
    void ShowAd() override { note("show"); }
    void HideAd() override { note("hide"); }
    bool isAdReady() override { return ready; }
    eAdsNetwork GetAdNetworkInfo() override { return network; }

private:
    // Entries read like "Banner.init". The placement test cuts an entry at its first dot to get
    // the adapter's name back, so object names must not contain a dot.
    void note(const char* what) { journal().push_back(gameObject().name() + "." + what); }
};
void bindScriptedAd(ClassBuilder<ScriptedAd>& b) {
    // These strings are the keys that adapterJson writes for this class. The placement, category,
    // type and priority keys are not bound here and are left to the base class.
    b.field("network", &ScriptedAd::network).field("ready", &ScriptedAd::ready);
}
SCRUB_DEFINE_COMPONENT(ScriptedAd, BasicAdNetwork, bindScriptedAd)

// Stands for the surprise box.
class BoxListener : public Component {
    SCRUB_COMPONENT(BoxListener)
public:
    // The entry carries no object name, so tests can tell it from adapter calls by comparing with
    // the bare word "toggle".
    void ToggleSurprizeBoxClicked() { journal().push_back("toggle"); }
};
void bindBoxListener(ClassBuilder<BoxListener>& b) {
    b.method("ToggleSurprizeBoxClicked", &BoxListener::ToggleSurprizeBoxClicked);
}
SCRUB_DEFINE_COMPONENT(BoxListener, Component, bindBoxListener)

struct Ad {
    // Becomes both the object's name and the last part of its path under /Ads, so names must
    // differ across the two lists of one game.
    std::string name;
    int priority = 0;
    // The defaults from here down describe a video for the INCENTIVIZED placement that is not
    // ready, so an Ad given only a name stands for a missing video.
    std::string category = "VIDEO";
    std::string loop = "INCENTIVIZED";
    std::string network = "ADMOB";
    bool ready = false;
};

// Values are pasted in without escaping, so they must not hold quotes or backslashes. The type is
// REWARDEDVIDEO even for banners and interstitials, which means the differences these tests see
// come from the list and the category, not from the type.
std::string adapterJson(const Ad& a) {
    return R"({"name": ")" + a.name + R"(", "components": [{"type": "ScriptedAd", "network": ")" + a.network +
           R"(", "ready": )" + (a.ready ? "true" : "false") + R"(, "showAdAt": ")" + a.loop + R"(", "adCategory": ")" +
           a.category + R"(", "adType": "REWARDEDVIDEO", "adPriority": )" + std::to_string(a.priority) + "}]}";
}

// Gives the paths in the order of the vector, which is the configured order that sorting starts
// from: ads A and B become ["/Ads/A", "/Ads/B"], and no ads become [].
std::string refs(const std::vector<Ad>& ads) {
    std::string out;
    for (auto& a : ads) out += (out.empty() ? "\"/Ads/" : ", \"/Ads/") + a.name + "\"";
    return "[" + out + "]";
}

// A game with the manager and its two Android lists, a navigation with a try-later popup, and
// a surprise-box stand-in; after its first frame.
struct AdGame : scrub::test::TestWorld {
    AdvertisementManager* ads = nullptr;
    GameNavigationController* nav = nullptr;
    // Calls made while the scene loaded and ran its first frame, kept apart so that a test's own
    // journal starts empty.
    Names startJournal;

    // Consent is stored and the journal emptied before loading, so startup already sees the chosen
    // consent and its calls are the only ones recorded. If the scene does not load, the test is
    // marked failed and both pointers stay null.
    AdGame(const std::vector<Ad>& banners, const std::vector<Ad>& others, bool consent = true) {
        prefs.SetInt("ADS_ENABLED", consent ? 1 : 0);
        journal().clear();
        std::string children;
        // Banners and other ads all become children of the same object; only the two reference
        // lists in the manager's component tell them apart.
        for (auto* list : {&banners, &others})
            for (auto& a : *list) children += (children.empty() ? "" : ", ") + adapterJson(a);
        const std::string scene = R"({"objects": [
            {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Nav", "tag": "GameNavigationController", "components": [{"type": "GameNavigationController",
              "mode": "Objects", "initialState": "MainMenu", "panels": ["/Menu", "/TryLater"]}]},
            {"name": "Menu", "components": [{"type": "BasePanel", "state": "MainMenu"}]},
            {"name": "TryLater", "components": [{"type": "BasePanel", "state": "TryLaterVideoPopup", "isPopup": true}]},
            {"name": "Box", "components": [{"type": "BoxListener"}]},
            {"name": "Ads", "components": [{"type": "AdvertisementManager", "androidBannerAds": )" +
                                  refs(banners) + R"(, "androidInterstitialAndVideoAds": )" + refs(others) +
                                  R"(}], "children": [)" + children + "]}]}";
        if (!loader.loadSceneText(scene, "ads.json")) {
            ADD_FAILURE() << loader.error();
            return;
        }
        // The manager has sorted its lists and initialised its adapters by the end of this frame,
        // which is why the journal is copied only afterwards.
        world.runFrames(1);
        ads = managers(world).ads();
        nav = managers(world).navigation();
        startJournal = journal();
        journal().clear();
    }

    // The name must belong to an ad passed to the constructor, because the object found is used at
    // once.
    ScriptedAd* adapter(const std::string& name) const {
        return world.find("/Ads/" + name)->GetComponent<ScriptedAd>();
    }
    bool tryLaterShown() const { return nav->NavigationStackPeek() == GameState::TryLaterVideoPopup; }
    static Names names(const std::vector<Ref<BasicAdNetwork>>& list) {
        Names out;
        for (auto& r : list) out.push_back(r->gameObject().name());
        return out;
    }
};

struct AdsTest : ::testing::Test {
    // Clearing the log keeps a message from an earlier test from satisfying a Log::contains check
    // in this one.
    void SetUp() override {
        Registry::add(ScriptedAd::staticClass());
        Registry::add(BoxListener::staticClass());
        Log::clear();
    }
};

// Letters follow the configured order, so "Video" with {5, 0} gives VideoA at priority 5 and
// VideoB at 0. The scheme stays within capital letters for up to 26 entries; the longest case uses
// 20.
std::vector<Ad> withPriorities(const std::string& prefix, const std::vector<int>& priorities) {
    std::vector<Ad> out;
    for (std::size_t i = 0; i < priorities.size(); ++i) {
        Ad a;
        a.name = prefix + char('A' + i);
        a.priority = priorities[i];
        out.push_back(a);
    }
    return out;
}

TEST_F(AdsTest, StartSortsBothListsByPriorityKeepingTiesInConfiguredOrder) {
    struct Case {
        const char* what;
        std::vector<int> priorities;  // configured as A, B, C, ...
        std::string sorted;
    };
    // Take {3, 1, 3, 1, 0}: E has 0, B and D have 1, A and C have 3, which gives "EBDAC". The
    // twenty-entry case matters because common library sorts handle short ranges by insertion, so
    // an unstable sort could keep ties in order in the short cases by luck.
    const Case cases[] = {
        {"lower first whatever the configured order", {5, 0}, "BA"},
        {"equal priorities keep their order", {1, 1, 1}, "ABC"},
        {"mixed with ties", {3, 1, 3, 1, 0}, "EBDAC"},
        {"negative before zero", {0, -2, 7}, "BAC"},
        {"ties stay in order in a long list",
         {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1},
         "ACEGIKMOQSBDFHJLNPRT"},
        {"single", {7}, "A"},
        {"empty", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdGame game(withPriorities("Banner", c.priorities), withPriorities("Video", c.priorities));
        Names banners, videos, inits;
        // Each letter of the expected order yields one banner name, one video name and one init
        // entry, so a single string describes both lists and the startup calls.
        for (char ch : c.sorted) {
            banners.push_back(std::string("Banner") + ch);
            videos.push_back(std::string("Video") + ch);
            inits.push_back(std::string("Video") + ch + ".init");
        }
        EXPECT_EQ(AdGame::names(game.ads->bannerAds), banners);
        EXPECT_EQ(AdGame::names(game.ads->interstitialAndVideoAds), videos);
        // Only the first banner is initialised, before every interstitial and video in list order.
        if (!banners.empty()) inits.insert(inits.begin(), banners.front() + ".init");
        EXPECT_EQ(game.startJournal, inits);
        // With no banner configured there is no active network and DEFAULT is reported; otherwise
        // it is ADMOB, which each of these ads has by default.
        EXPECT_EQ(game.ads->activeBannerAd(), banners.empty() ? eAdsNetwork::DEFAULT : eAdsNetwork::ADMOB);
    }
}

TEST_F(AdsTest, WithoutConsentNothingIsShownButTheBannerCanStillBeHidden) {
    AdGame game({{.name = "Banner"}},
                {{.name = "Video", .ready = false}, {.name = "Inter", .category = "MONETIZATION", .network = "UNITY"}},
                /*consent=*/false);
    // Loading and initialising happen regardless of consent.
    EXPECT_EQ(game.startJournal, (Names{"Banner.init", "Video.init", "Inter.init"}));
    // The report is kept although consent is missing. The interstitial shown at the end of this
    // test relies on it, as no second report is made.
    game.ads->SetInterstitialAdReady(eAdsLoop::INCENTIVIZED, eAdsNetwork::UNITY);
    // With the video ready, a manager that ignored consent would show it on the next request and
    // leave an entry in the journal.
    game.adapter("Video")->ready = true;

    game.ads->ShowAd(eAdsLoop::INCENTIVIZED);
    game.adapter("Video")->ready = false;
    game.ads->ShowAd(eAdsLoop::INCENTIVIZED);  // a missing video must not reach the popup either
    game.ads->ShowBannerAd();
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(game.tryLaterShown());
    // The requested placement is remembered even though nothing was shown for it.
    EXPECT_EQ(game.ads->adsLoop(), eAdsLoop::INCENTIVIZED);

    game.ads->HideBannerAd();
    EXPECT_EQ(journal(), (Names{"Banner.hide"}));

    // The same request once consent is given shows the interstitial.
    game.prefs.SetInt("ADS_ENABLED", 1);
    journal().clear();
    game.ads->ShowAd(eAdsLoop::INCENTIVIZED);
    // Both ads have priority 0, so the missing video is met first; the walk goes on to the loaded
    // interstitial and shows it, and the popup for the missing video comes after that.
    EXPECT_EQ(journal(), (Names{"Inter.show", "toggle"}));
    EXPECT_TRUE(game.tryLaterShown());
}

TEST_F(AdsTest, RequestShowsTheFirstReadyAdOfThePlacementAndOffersTryLaterWhenAVideoWasMissing) {
    struct Case {
        const char* what;
        std::vector<Ad> ads;
        Names reported;  // adapters that reported a loaded interstitial
        Names shown;
        // True when the walk met a video that was not ready and no ready video ended it. Showing
        // an interstitial after the miss does not cancel the popup.
        bool tryLater;
    };
    const Case cases[] = {
        {"ready video", {{.name = "V", .ready = true}}, {}, {"V"}, false},
        {"only video, not ready", {{.name = "V"}}, {}, {}, true},
        {"first ready video by priority wins",
         {{.name = "Late", .priority = 5, .ready = true}, {.name = "Early", .priority = 0, .ready = true}},
         {},
         {"Early"},
         false},
        {"a ready video after a missing one ends the request without the popup",
         {{.name = "Missing", .priority = 0}, {.name = "Ready", .priority = 1, .ready = true}},
         {},
         {"Ready"},
         false},
        {"missing video, then a loaded interstitial: both the ad and the popup",
         {{.name = "V", .priority = 0}, {.name = "I", .priority = 1, .category = "MONETIZATION", .network = "UNITY"}},
         {"I"},
         {"I"},
         true},
        {"loaded interstitial stops the walk before a later video",
         {{.name = "I", .priority = 0, .category = "CROSSPROMO", .network = "VUNGLE"}, {.name = "V", .priority = 1}},
         {"I"},
         {"I"},
         false},
        {"interstitial without a report is passed over", {{.name = "I", .category = "MONETIZATION"}}, {}, {}, false},
        {"other placements are skipped",
         {{.name = "G", .loop = "GAMEPLAY"}, {.name = "M", .loop = "MAINMENU", .ready = true}},
         {},
         {},
         false},
        {"no adapters at all", {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdGame game({}, c.ads);
        for (auto& name : c.reported) {
            ScriptedAd* a = game.adapter(name);
            // Reporting with the adapter's own placement and network makes the report match its
            // entry. This has to follow loading, since the report is stored on the loaded
            // adapter's configuration.
            game.ads->SetInterstitialAdReady(a->configuration.showAdAt, a->network);
        }
        game.ads->ShowAd(eAdsLoop::INCENTIVIZED);
        Names shown;
        // Calls of other kinds are not filtered out, so a stray hide would appear as an extra name
        // and fail the comparison.
        for (auto& e : journal())
            if (e != "toggle") shown.push_back(e.substr(0, e.find('.')));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(std::count(journal().begin(), journal().end(), "toggle"), c.tryLater ? 1 : 0);
        EXPECT_EQ(game.tryLaterShown(), c.tryLater);
        // The main menu is the bottom entry of the stack, and the popup, when offered, is the
        // second.
        EXPECT_EQ(game.nav->stack().size(), c.tryLater ? 2u : 1u);
    }
}

TEST_F(AdsTest, AnInterstitialIsShownOncePerReportAndReportsMatchPlacementAndNetwork) {
    AdGame game({}, {{.name = "Play", .category = "MONETIZATION", .loop = "GAMEPLAY", .network = "CHARTBOOST"},
                     {.name = "Twin", .category = "MONETIZATION", .loop = "GAMEPLAY", .network = "CHARTBOOST"},
                     {.name = "Menu", .category = "MONETIZATION", .loop = "MAINMENU", .network = "CHARTBOOST"}});
    // Pairs that are not configured change nothing.
    game.ads->SetInterstitialAdReady(eAdsLoop::GAMEPLAY, eAdsNetwork::UNITY);
    // The earlier report had the right placement but the wrong network; this one has the right
    // network but a placement that no entry uses.
    game.ads->SetInterstitialAdReady(eAdsLoop::GAMEOVER, eAdsNetwork::CHARTBOOST);
    for (auto* name : {"Play", "Twin", "Menu"}) EXPECT_FALSE(game.adapter(name)->configuration.AdReady()) << name;

    // The first matching entry takes the report.
    game.ads->SetInterstitialAdReady(eAdsLoop::GAMEPLAY, eAdsNetwork::CHARTBOOST);
    EXPECT_TRUE(game.adapter("Play")->configuration.AdReady());
    EXPECT_FALSE(game.adapter("Twin")->configuration.AdReady());

    game.ads->ShowAd(eAdsLoop::GAMEPLAY);
    // Shows nothing: the first request used up the report on Play, and Twin never received one.
    game.ads->ShowAd(eAdsLoop::GAMEPLAY);
    EXPECT_EQ(journal(), (Names{"Play.show"}));
    EXPECT_FALSE(game.adapter("Play")->configuration.AdReady());

    game.ads->SetInterstitialAdReady(eAdsLoop::GAMEPLAY, eAdsNetwork::CHARTBOOST);
    game.ads->ShowAd(eAdsLoop::GAMEPLAY);
    EXPECT_EQ(journal(), (Names{"Play.show", "Play.show"}));
    // No videos are configured here, so a request that finds nothing to show does not count as a
    // missing video.
    EXPECT_FALSE(game.tryLaterShown());
}

// The banners are configured as B0, B2, B1 but sorted by priority into B0, B1, B2, so the fallback
// must go from ADMOB to UNITY and then to VUNGLE.
TEST_F(AdsTest, BannerFailuresFallBackOneStepDownTheListAndNeverWrap) {
    AdGame game({{.name = "B0", .priority = 0, .loop = "DEFAULT", .network = "ADMOB"},
                 {.name = "B2", .priority = 2, .loop = "DEFAULT", .network = "VUNGLE"},
                 {.name = "B1", .priority = 1, .loop = "DEFAULT", .network = "UNITY"}},
                {});
    EXPECT_EQ(game.startJournal, (Names{"B0.init"}));
    EXPECT_EQ(game.ads->activeBannerAd(), eAdsNetwork::ADMOB);

    // Not configured: nothing.
    game.ads->SetBannerAdFailed(eAdsLoop::MAINMENU, eAdsNetwork::ADMOB);
    EXPECT_FALSE(game.adapter("B0")->configuration.AdFailedToLoad());
    EXPECT_TRUE(journal().empty());

    game.ads->SetBannerAdFailed(eAdsLoop::DEFAULT, eAdsNetwork::ADMOB);
    EXPECT_TRUE(game.adapter("B0")->configuration.AdFailedToLoad());
    EXPECT_EQ(game.ads->activeBannerAd(), eAdsNetwork::UNITY);
    game.ads->SetBannerAdFailed(eAdsLoop::DEFAULT, eAdsNetwork::UNITY);
    EXPECT_EQ(game.ads->activeBannerAd(), eAdsNetwork::VUNGLE);
    // A fallback banner is initialised only when its turn comes, and falling back does not show
    // it.
    EXPECT_EQ(journal(), (Names{"B1.init", "B2.init"}));

    // The last one is marked failed and activates nothing.
    journal().clear();
    game.ads->SetBannerAdFailed(eAdsLoop::DEFAULT, eAdsNetwork::VUNGLE);
    EXPECT_TRUE(game.adapter("B2")->configuration.AdFailedToLoad());
    EXPECT_EQ(game.ads->activeBannerAd(), eAdsNetwork::VUNGLE);
    EXPECT_TRUE(journal().empty());

    // Showing a banner hides the active one and shows it again, each time.
    game.ads->ShowBannerAd();
    game.ads->ShowBannerAd();
    game.ads->HideBannerAd();
    // Two shows give a hide and a show each, and the last call adds one more hide. B2 still
    // receives them although it is marked failed, because it remains the active banner.
    EXPECT_EQ(journal(), (Names{"B2.hide", "B2.show", "B2.hide", "B2.show", "B2.hide"}));
}

TEST_F(AdsTest, FirstSessionPlayedIsFalseUntilWrittenAndWrittenWhenTheManagerGoes) {
    struct Case {
        const char* what;
        void (*act)(AdGame&);
    };
    const Case cases[] = {
        {"final scene started", [](AdGame& g) { g.ads->setFirstSessionPlayed(true); }},
        {"manager destroyed",
         [](AdGame& g) {
             // The frame after Destroy lets the removal take place before the stored value is
             // read.
             g.world.Destroy(g.world.find("/Ads"));
             g.world.runFrames(1);
         }},
        {"application quits", [](AdGame& g) { g.world.shutdown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdGame game({}, {});
        EXPECT_FALSE(game.ads->firstSessionPlayed());
        // Asking whether the first session was played must not itself create the key.
        EXPECT_FALSE(game.prefs.HasKey("FirstSessionPlayed"));
        c.act(game);
        // The fallback of -1 separates a key that was never written from one stored as 0.
        EXPECT_EQ(game.prefs.GetInt("FirstSessionPlayed", -1), 1);
    }
    // Read back in a later run from the same store.
    AdGame later({}, {});
    // Set after the manager has started, so the next line also shows that the value is read from
    // the store when asked for, not remembered from startup.
    later.prefs.SetInt("FirstSessionPlayed", 1);
    EXPECT_TRUE(later.ads->firstSessionPlayed());
}

TEST_F(AdsTest, ShowAdByNameTakesThePlacementNumberAndRefusesUnknownOnes) {
    AdGame game({}, {{.name = "V", .ready = true}});
    // Number 4 is the INCENTIVIZED placement, so the ready video is shown.
    EXPECT_TRUE(game.ads->callMethod("ShowAd", std::int32_t{4}));
    EXPECT_EQ(journal(), (Names{"V.show"}));
    journal().clear();
    // The call by name still returns true for a refused placement: it tells that the method was
    // reached, not that an ad was shown. The last valid placement stays in force.
    EXPECT_TRUE(game.ads->callMethod("ShowAd", std::int32_t{9}));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(game.ads->adsLoop(), eAdsLoop::INCENTIVIZED);
    EXPECT_TRUE(Log::contains("AdvertisementManager: ShowAd with unknown placement 9", LogLevel::Error));
}

TEST(AdNames, DisplayNamesAndDefaultOutsideTheMembers) {
    struct Case {
        int value;
        const char* network;
        const char* type;
        const char* loop;
    };
    // Each number is read as a member of all three enums: 4 is Vungle as a network and Incentive
    // as a placement, but lies past the last named ad type and so gives Default. The rows for 5
    // and -1 fall outside all three.
    const Case cases[] = {
        {0, "Default", "Banner", "Default"},     {1, "AdMob", "Interstitial", "Main Menu"},
        {2, "Chartboost", "Video", "Game Play"}, {3, "Unity", "RewardedVideo", "Game Over"},
        {4, "Vungle", "Default", "Incentive"},   {5, "Default", "Default", "Default"},
        {-1, "Default", "Default", "Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AdvertisementManager::GetAdNetworkName(static_cast<eAdsNetwork>(c.value)), c.network);
        EXPECT_EQ(AdvertisementManager::GetAdTypeName(static_cast<eAdsType>(c.value)), c.type);
        EXPECT_EQ(AdvertisementManager::GetAdsLoopName(static_cast<eAdsLoop>(c.value)), c.loop);
    }
}

}  // namespace
