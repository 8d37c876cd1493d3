/*
 * Drives the consent and withdrawal popups in a small world built from JSON text, and checks what
 * agreeing, backing out and withdrawing do to the ADS_ENABLED preference, the analytics
 * components, the banner and the navigation stack. A test first calls start(), which loads panel
 * templates and the scene and lets navigation open its first state. It then calls a popup handler
 * by name, answers the grown-up gate and moves game time on. Results come from the live world,
 * from the preferences, and from the analytics file, which is read back from disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/advertisement_manager.hpp"
#include "consent/analytics_client.hpp"
#include "consent/gdpr_consent.hpp"
#include "consent/gdpr_consent_withdrawal.hpp"
#include "consent/google_analytics.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "services/prefs.hpp"
#include "support/test_world.hpp"
#include "ui/tween.hpp"

using namespace scrub;
namespace fs = std::filesystem;

namespace {

// Body starts at scale 0.2 with its TweenScale disabled, and Tick starts inactive. A test that
// later finds the tween enabled, the scale at 1 or the tick showing therefore knows that this
// happened at run time.
const char* kConsent = R"({"name": "Consent", "components": [
    {"type": "GDPRConsent", "state": "GDPRConsentPopup", "tick": "Body/Tick", "panelContainer": "Body"}],
  "children": [{"name": "Body", "scale": 0.2, "components": [
      {"type": "TweenScale", "enabled": false, "from": [0.2, 0.2, 1], "to": [1, 1, 1], "duration": 0.3}],
    "children": [{"name": "Tick", "active": false}]}]})";
const char* kMenu = R"({"name": "Menu", "components": [{"type": "BasePanel", "state": "MainMenu"}]})";
const char* kWithdrawal = R"({"name": "Withdrawal", "components": [
    {"type": "GDPRConsentWithdrawal", "state": "GDPRConsentWithdrawalPopup", "isPopup": true, "tick": "Tick"}],
  "children": [{"name": "Tick", "active": false}]})";

// Analytics starts switched off, as it is before anyone agreed.
const char* kScene = R"({"objects": [
    {"name": "Analytics", "components": [{"type": "AnalyticsClient", "enabled": false},
                                         {"type": "GoogleAnalytics", "enabled": false, "GAComponent": "/Analytics"}]},
    {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager", "analytics": "/Analytics"}]},
    {"name": "Ads", "components": [{"type": "AdvertisementManager", "androidBannerAds": ["/Ads/Banner"]}],
     "children": [{"name": "Banner", "components": [{"type": "DemoBannerAdNetwork", "adNetwork": "ADMOB"}]}]},
    {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera"}]},
    {"name": "Nav", "tag": "GameNavigationController", "components": [{"type": "GameNavigationController",
      "panels": ["@consent", "@menu", "@withdrawal", "@grown_up_gate"], "initialState": "GDPRConsentPopup"}]}]})";

// The nav pointer stays null until start() has run, so a test has to call start() before shown()
// or any direct use of nav.
struct ConsentTest : scrub::test::WorldTest {
    const fs::path dir = dataDir;
    GameNavigationController* nav = nullptr;

    // Shuts the world down while the fixture's members still exist, since gtest calls TearDown
    // before it destroys the fixture.
    void TearDown() override { world.shutdown(); }

    // The preference has to be stored before the scene loads, because the consent popup chooses
    // between showing itself and going on to the menu during the first frames. Templates go in
    // before the scene because its navigation controller refers to them by name, as in "@consent".
    // The function returns void because ASSERT_ macros need that.
    void start(bool consentStored) {
        if (consentStored) prefs.SetInt("ADS_ENABLED", 1);
        ASSERT_TRUE(loader.loadTemplateText("consent", kConsent, "consent.json")) << loader.error();
        ASSERT_TRUE(loader.loadTemplateText("menu", kMenu, "menu.json")) << loader.error();
        ASSERT_TRUE(loader.loadTemplateText("withdrawal", kWithdrawal, "withdrawal.json")) << loader.error();
        ASSERT_TRUE(loader.loadTemplateFile(std::string(SCRUB_SOURCE_DIR) + "/assets/scene/panels/grown_up_gate.json"))
            << loader.error();
        ASSERT_TRUE(loader.loadSceneText(kScene, "consent_scene.json")) << loader.error();
        // Two frames are enough for the opening decision: with consent stored, the stack already
        // holds the consent state and MainMenu afterwards.
        world.runFrames(2);
        nav = managers(world).navigation();
        ASSERT_NE(nav, nullptr);
    }

    // Gives null both when no panel exists for the state and when the panel is not a T, so a null
    // result can also mean that the popup has been removed.
    template <class T>
    T* shown(GameState g) const {
        BasePanel* p = nav->createdPanel(g);
        return p ? dynamic_cast<T*>(p) : nullptr;
    }
    // A half-switched pair fails the test here even where the caller expects false: with the
    // client on and the wrapper off, the EXPECT_EQ records a failure and the result is false.
    bool analyticsOn() const {
        GameObject* a = world.find("/Analytics");
        bool client = a->GetComponent<AnalyticsClient>()->enabled();
        bool wrapper = a->GetComponent<GoogleAnalytics>()->enabled();
        EXPECT_EQ(client, wrapper) << "the two analytics components switch together";
        return client && wrapper;
    }
    // Reads the whole file again at each call, so counts taken before and after an action can be
    // compared. A file that does not exist yet gives an empty list, because getline fails at once.
    // Lines of another type are skipped, and a line that is not valid JSON throws and so fails the
    // test.
    std::vector<nlohmann::json> analyticsEvents() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / AnalyticsClient::kFileName);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] == "event") out.push_back(j);
        }
        return out;
    }
    using Stack = std::vector<GameState>;
};

TEST_F(ConsentTest, FirstStartGrowsThePopupInAndWaitsForAgreement) {
    start(/*consentStored=*/false);
    EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup}));
    auto* popup = shown<GDPRConsent>(GameState::GDPRConsentPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Log::contains("GDPR Popup", LogLevel::Info));
    EXPECT_FALSE(Log::contains("Pushing Menu"));
    EXPECT_TRUE(popup->panelContainer->GetComponent<TweenScale>()->enabled());
    // The tween lasts 0.3 seconds, so after one second it must have reached its end scale of 1.
    world.runSeconds(1);
    EXPECT_FLOAT_EQ(popup->panelContainer->localScale.x, 1);

    // Six seconds have now passed without an answer, which shows that the popup does not close or
    // agree by itself.
    world.runSeconds(5);
    EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup}));
    EXPECT_FALSE(analyticsOn());
    EXPECT_FALSE(popup->tick->activeSelf());

    // OnAgree alone stores nothing; it opens the gate, and the preference, analytics and tick
    // change once the gate is answered.
    ASSERT_TRUE(popup->callMethod("OnAgree"));
    ASSERT_TRUE(answerGate());
    EXPECT_EQ(prefs.GetInt("ADS_ENABLED"), 1);
    EXPECT_TRUE(analyticsOn());
    EXPECT_TRUE(popup->tick->activeSelf());
    // The wait is game time: it holds while the game is paused.
    world.setTimeScale(0);
    world.runSeconds(3);
    EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup}));
    world.setTimeScale(1);
    // The two runs bracket the wait before the menu: still on the popup after 0.9 seconds of
    // running time, gone after 1.1. The three seconds spent at time scale 0 do not count towards
    // it.
    world.runSeconds(0.9);
    EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup}));
    world.runSeconds(0.2);
    EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup, GameState::MainMenu}));
    // The consent state stays at the bottom of the stack although its panel is gone, so the stack
    // and the created panels have to be checked separately.
    EXPECT_EQ(shown<GDPRConsent>(GameState::GDPRConsentPopup), nullptr);
    // More time after the change shows that the menu is not pushed a second time.
    world.runSeconds(2);
    EXPECT_EQ(nav->stack().size(), 2u);
}

TEST_F(ConsentTest, StoredConsentGoesToTheMainMenuAtOnceWithAnalyticsOn) {
    start(/*consentStored=*/true);
    EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup, GameState::MainMenu}));
    EXPECT_TRUE(Log::contains("Pushing Menu", LogLevel::Info));
    EXPECT_FALSE(Log::contains("GDPR Popup"));
    EXPECT_TRUE(analyticsOn());
    EXPECT_NE(nav->createdPanel(GameState::MainMenu), nullptr);
    EXPECT_EQ(nav->createdPanel(GameState::GDPRConsentPopup), nullptr);
}

TEST_F(ConsentTest, WithdrawalReportsClearsConsentHidesTheBannerAndReturnsToTheConsentPopup) {
    start(/*consentStored=*/true);
    auto* ads = managers(world).ads();
    // The banner is shown first so that its being hidden later is a real change.
    ads->ShowBannerAd();
    GameObject* banner = world.FindWithTag("Camera")->find("DemoBanner");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->activeSelf());

    nav->PushPanel(GameState::GDPRConsentWithdrawalPopup);
    world.runFrames(1);
    auto* popup = shown<GDPRConsentWithdrawal>(GameState::GDPRConsentWithdrawalPopup);
    ASSERT_NE(popup, nullptr);
    // Clearing the log here makes the later count of "GDPR Popup" cover just what follows the
    // withdrawal.
    Log::clear();
    ASSERT_TRUE(popup->callMethod("OnAgree"));
    ASSERT_TRUE(answerGate());

    auto events = analyticsEvents();
    ASSERT_EQ(events.size(), 1u) << "sent while analytics was still on";
    EXPECT_EQ(events[0]["category"], "GDPR");
    EXPECT_EQ(events[0]["action"], "GDPR WITHDRAWAL");
    EXPECT_EQ(events[0]["label"], "Agree");
    EXPECT_EQ(events[0]["value"], 0);
    // The default of -1 tells a stored 0 from a missing key: withdrawing must write 0, not delete
    // the preference.
    EXPECT_EQ(prefs.GetInt("ADS_ENABLED", -1), 0);
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_FALSE(analyticsOn());
    EXPECT_TRUE(popup->tick->activeSelf());

    world.runSeconds(0.9);
    EXPECT_EQ(nav->NavigationStackPeek(), GameState::GDPRConsentWithdrawalPopup);
    world.runSeconds(0.2);
    // MainMenu has left the stack together with the withdrawal popup, so the player cannot go on
    // without meeting the consent question again.
    EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup}));
    // The consent popup is made afresh and, finding no consent, shows itself again.
    world.runFrames(1);
    auto* consent = shown<GDPRConsent>(GameState::GDPRConsentPopup);
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(Log::count("GDPR Popup"), 1);
    EXPECT_TRUE(consent->panelContainer->GetComponent<TweenScale>()->enabled());

    // Analytics stays off until the player agrees again; then it is on and nothing more was sent while off.
    GoogleAnalytics::LogEvent(world, "Test", "while off", "", 0);
    EXPECT_EQ(analyticsEvents().size(), 1u);
    ASSERT_TRUE(consent->callMethod("OnAgree"));
    ASSERT_TRUE(answerGate());
    EXPECT_TRUE(analyticsOn());
    EXPECT_EQ(prefs.GetInt("ADS_ENABLED"), 1);
    world.runSeconds(1.1);
    EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup, GameState::MainMenu}));
}

// A crash between the two must never leave a withdrawal reported while the consent on disk still
// stands: the next start would send analytics again. So the withdrawal is saved before it is reported.
TEST_F(ConsentTest, TheWithdrawalIsOnDiskBeforeItIsReported) {
    start(/*consentStored=*/true);
    // A second Prefs object over the same directory takes the place of the fixture's, so consent
    // is set and saved on it as well. This save happens before the hook is installed and is
    // therefore not recorded.
    Prefs onDisk(dataDir);
    onDisk.SetInt("ADS_ENABLED", 1);
    ASSERT_TRUE(onDisk.Save());
    // Puts the fixture's preferences back on every way out, including an early return from a
    // failed ASSERT. It is declared after onDisk and so destroyed before it, which keeps the world
    // from holding a pointer to a dead local when TearDown shuts it down.
    struct Swap {
        World& w;
        Prefs* back;
        ~Swap() { w.services.prefs = back; }
    } swap{world, world.services.prefs};
    world.services.prefs = &onDisk;
    // At each save: whether the withdrawal had been reported by then, once the file says it.
    static fs::path analytics, prefsFile;
    // These are static so that the hook can use them without capturing anything. They outlive the
    // test body, so the vector is cleared before use.
    static std::vector<bool> reportedWhenSaved;
    analytics = dir / AnalyticsClient::kFileName;
    prefsFile = onDisk.filePath();
    reportedWhenSaved.clear();
    onDisk.afterSave = [] {
        // A file that cannot be opened reads as empty text, so an analytics file that does not
        // exist yet counts as "not reported".
        auto text = [](const fs::path& p) {
            std::ifstream in(p);
            return std::string((std::istreambuf_iterator<char>(in)), {});
        };
        // Saves that do not yet contain the withdrawn value are ignored. The search depends on the
        // exact spacing of the saved JSON, so a change of its format would leave the vector empty
        // and fail the ASSERT below.
        if (text(prefsFile).find("\"ADS_ENABLED\": 0") != std::string::npos)
            reportedWhenSaved.push_back(text(analytics).find("GDPR WITHDRAWAL") != std::string::npos);
    };
    nav->PushPanel(GameState::GDPRConsentWithdrawalPopup);
    world.runFrames(1);
    auto* popup = shown<GDPRConsentWithdrawal>(GameState::GDPRConsentWithdrawalPopup);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->callMethod("OnAgree"));
    ASSERT_TRUE(answerGate());
    // Also guards front(), which must not be called on an empty vector. Only the first entry
    // decides: {false, true} passes, because a later save may well follow the report, while {true}
    // fails.
    ASSERT_FALSE(reportedWhenSaved.empty()) << "the withdrawal was not saved";
    EXPECT_FALSE(reportedWhenSaved.front()) << "reported before it was saved";
    EXPECT_EQ(analyticsEvents().size(), 1u) << "the withdrawal is still reported";
}

TEST_F(ConsentTest, ClosingTheWithdrawalPopupChangesNothing) {
    start(/*consentStored=*/true);
    nav->PushPanel(GameState::GDPRConsentWithdrawalPopup);
    world.runFrames(1);
    auto* popup = shown<GDPRConsentWithdrawal>(GameState::GDPRConsentWithdrawalPopup);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->callMethod("OnCross"));
    world.runSeconds(2);
    EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup, GameState::MainMenu}));
    EXPECT_EQ(prefs.GetInt("ADS_ENABLED"), 1);
    EXPECT_TRUE(analyticsOn());
    EXPECT_TRUE(analyticsEvents().empty());
}

// Giving and withdrawing consent wait for the grown-up gate: a wrong digit or the back key changes
// nothing (no preference, analytics as it was, no event, the popup stays), the right digits do.
struct ConsentGateTest : ConsentTest, ::testing::WithParamInterface<bool> {};

TEST_P(ConsentGateTest, ConsentIsGivenAndWithdrawnOnlyThroughTheGrownUpGate) {
    // True answers the gate wrongly and false leaves it with the back key; everything after that
    // is the same for both.
    const bool wrongDigit = GetParam();
    {
        start(/*consentStored=*/false);
        auto* popup = shown<GDPRConsent>(GameState::GDPRConsentPopup);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->callMethod("OnAgree"));
        EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup, GameState::GrownUpGate}));
        if (wrongDigit) ASSERT_TRUE(answerGate(false));
        else back();
        world.runSeconds(2);
        EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup}));
        // Asks for the key itself, since a refused first consent must leave no stored value, not
        // even 0.
        EXPECT_FALSE(prefs.HasKey("ADS_ENABLED"));
        EXPECT_FALSE(analyticsOn());
        EXPECT_FALSE(popup->tick->activeSelf());
        // Waits out the gate's shut time before asking again, so that the second OnAgree can reach
        // a gate that takes the right answer.
        world.runSeconds(GrownUpGate::kShutFor);
        ASSERT_TRUE(popup->callMethod("OnAgree"));
        ASSERT_TRUE(answerGate());
        EXPECT_EQ(prefs.GetInt("ADS_ENABLED"), 1);
        world.runSeconds(1.1);
        ASSERT_EQ(nav->NavigationStackPeek(), GameState::MainMenu);

        nav->PushPanel(GameState::GDPRConsentWithdrawalPopup);
        world.runFrames(1);
        auto* withdrawal = shown<GDPRConsentWithdrawal>(GameState::GDPRConsentWithdrawalPopup);
        ASSERT_NE(withdrawal, nullptr);
        // Counted before the refused attempt, so the later check holds whatever number of events
        // was sent earlier.
        const std::size_t sent = analyticsEvents().size();
        ASSERT_TRUE(withdrawal->callMethod("OnAgree"));
        EXPECT_EQ(nav->NavigationStackPeek(), GameState::GrownUpGate);
        if (wrongDigit) ASSERT_TRUE(answerGate(false));
        else back();
        world.runSeconds(2);
        EXPECT_EQ(nav->NavigationStackPeek(), GameState::GDPRConsentWithdrawalPopup);
        EXPECT_EQ(prefs.GetInt("ADS_ENABLED"), 1);
        EXPECT_TRUE(analyticsOn());
        EXPECT_EQ(analyticsEvents().size(), sent);
        EXPECT_FALSE(withdrawal->tick->activeSelf());
        world.runSeconds(GrownUpGate::kShutFor);
        ASSERT_TRUE(withdrawal->callMethod("OnAgree"));
        ASSERT_TRUE(answerGate());
        EXPECT_EQ(prefs.GetInt("ADS_ENABLED"), 0);
        world.runSeconds(1.1);
        EXPECT_EQ(nav->stack(), (Stack{GameState::GDPRConsentPopup}));
    }
}

INSTANTIATE_TEST_SUITE_P(WrongDigitOrBackKey, ConsentGateTest, ::testing::Bool());

}  // namespace
