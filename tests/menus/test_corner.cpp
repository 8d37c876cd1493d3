/*
 * Plays the grown-ups' corner, the PrivacyPolicy panel, inside the loaded game: consent withdrawn
 * and given again, the gate in front of its buttons, reminders switched off and on, and the rating
 * and mail links. The fixture stores the consent and the gate setting before it loads the game,
 * then opens the corner. Tests mostly tap buttons by their path in the panel and read the result
 * from labels, prefs, analytics lines, pending notifications and opened links. What must not
 * happen is checked as well, such as a closed gate leaving consent as it was.
 */
#include <gtest/gtest.h>

#include "ads/advertisement_manager.hpp"
#include "base/settings.hpp"
#include "consent/analytics_client.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"
#include "finale/rate_script.hpp"
#include "menus/menus.hpp"
#include "rewards/daily_bonus.hpp"
#include "support/test_world.hpp"

using namespace scrub;
using GameState = GameNavigationController::GameState;

namespace {

// The grown-ups' settings in the real game, consent given at an earlier start. The gate is off
// unless a test needs it; the scripts play it through the gate.
struct CornerTest : test::WorldTest {
    // The setting and the pref go in before loadGame, so the game starts up with them. With
    // consent stored as 1 it has to reach the main menu by itself within half a second.
    void startAtTheMenu(bool gate) {
        settingOverrides["grownUpGate"] = gate ? "on" : "off";
        prefs.SetInt("ADS_ENABLED", 1);
        ASSERT_TRUE(loadGame());
        seconds(0.5);
        ASSERT_EQ(state(), "MainMenu");
    }
    void start() {
        startAtTheMenu(false);
        ASSERT_TRUE(show(GameState::PrivacyPolicy));
        seconds(0.5);
    }
    // Looks the panel up again on each call, so no test keeps a pointer to a panel that has been
    // replaced. The result is null when the panel has not been created or is of another type.
    PrivacyPolicyPanel* corner() {
        BasePanel* p = nav()->createdPanel(GameState::PrivacyPolicy);
        return p ? dynamic_cast<PrivacyPolicyPanel*>(p) : nullptr;
    }
    // A missing analytics object also reads as off, so a false answer does not tell the two apart.
    bool analyticsOn() {
        GameObject* a = world.find("/Analytics");
        return a && a->GetComponent<AnalyticsClient>()->enabled();
    }
    // A missing object or label gives a text that names the path, so a failed comparison shows
    // what was not found instead of crashing on a null.
    std::string text(const std::string& path) {
        GameObject* o = find(path);
        UILabel* l = o ? o->GetComponent<UILabel>() : nullptr;
        return l ? l->text : "(no label at " + path + ")";
    }
    bool shown(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    // Adds one for each analytics line with this action. A line without an action reads as an
    // empty string and is not counted.
    int withdrawalEvents() {
        int n = 0;
        for (auto& j : jsonLines(AnalyticsClient::kFileName)) n += j.value("action", "") == "GDPR WITHDRAWAL";
        return n;
    }
    // Keeps the notifier's order, so comparing with a list checks the number and order of the
    // reminders as well as their ids.
    std::vector<std::int32_t> pendingIds() {
        std::vector<std::int32_t> ids;
        for (auto& p : notifier.pending()) ids.push_back(p.request.id);
        return ids;
    }
};

TEST_F(CornerTest, WithdrawAndAgreeAgainTakeThePopupsStepsAndStayInTheCorner) {
    start();
    // The banner is put up first so that withdrawing consent has something visible to take down.
    managers(world).ads()->ShowBannerAd();
    frames(1);
    GameObject* banner = world.FindWithTag("Camera")->find("DemoBanner");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->activeSelf());
    EXPECT_EQ(text("Card/Consent/State"), "Ads and play counting: allowed");
    EXPECT_TRUE(shown("Card/Consent/Withdraw"));
    EXPECT_FALSE(shown("Card/Consent/Agree"));

    ASSERT_TRUE(tap("Card/Consent/Withdraw"));
    EXPECT_EQ(prefs.GetInt("ADS_ENABLED", -1), 0);
    EXPECT_EQ(withdrawalEvents(), 1) << "reported while analytics was still on";
    EXPECT_FALSE(analyticsOn());
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_EQ(text("Card/Consent/State"), "Ads and play counting: off");
    EXPECT_FALSE(shown("Card/Consent/Withdraw"));
    EXPECT_TRUE(shown("Card/Consent/Agree"));
    // The parent stays where the choice was made, free to agree again or to leave it off.
    seconds(2);
    EXPECT_EQ(state(), "PrivacyPolicy");

    ASSERT_TRUE(tap("Card/Consent/Agree"));
    EXPECT_EQ(prefs.GetInt("ADS_ENABLED"), 1);
    EXPECT_TRUE(analyticsOn());
    EXPECT_EQ(text("Card/Consent/State"), "Ads and play counting: allowed");
    EXPECT_TRUE(shown("Card/Consent/Withdraw"));
    // Still one: agreeing again must not report a second withdrawal.
    EXPECT_EQ(withdrawalEvents(), 1);
    seconds(2);
    EXPECT_EQ(state(), "PrivacyPolicy");
}

TEST_F(CornerTest, TheCornerAndEachConsentChangeAskTheGateFirst) {
    startAtTheMenu(true);
    ASSERT_TRUE(tap("Bottom/Privacy"));
    frames(2);
    EXPECT_EQ(state(), "GrownUpGate");
    back();
    frames(2);
    EXPECT_EQ(state(), "MainMenu") << "the back key closes the gate and opens nothing";
    // Past any wait the gate keeps after it was closed.
    seconds(12);

    // Opens the corner without an answer at the gate, so the loop below tests what the buttons
    // themselves ask.
    ASSERT_TRUE(show(GameState::PrivacyPolicy));
    seconds(0.5);
    for (const char* button : {"Card/Consent/Withdraw", "Card/Rate", "Card/Mail"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(tap(button));
        frames(2);
        EXPECT_EQ(state(), "GrownUpGate");
        back();
        frames(2);
        EXPECT_EQ(state(), "PrivacyPolicy");
        seconds(12);
    }
    // None of the three presses may leave a trace once the gate was closed with the back key.
    // HasKey is used for the rating because even a stored 0 would show that the handler had run.
    EXPECT_EQ(prefs.GetInt("ADS_ENABLED"), 1);
    EXPECT_TRUE(analyticsOn());
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_FALSE(PlayerPrefs(world).HasKey("GAME_RATED"));
}

// The gate hands its answer to the continuation the asking handler gives: a right answer runs it
// once and calls nothing again by name (the corner's own OnRateClicked would open the store); a
// wrong answer, the back key or an asker gone while the gate is open run nothing, and a second ask
// while it is open is dropped, never run later.
TEST_F(CornerTest, TheGateRunsTheAskersContinuationOnlyOnARightAnswer) {
    enum Answer { Right, Wrong, Back, AskerGone };
    const struct {
        Answer answer;
        int runs;
    } cases[] = {{Right, 1}, {Wrong, 0}, {Back, 0}, {AskerGone, 0}};
    startAtTheMenu(true);
    ASSERT_TRUE(show(GameState::PrivacyPolicy));
    seconds(0.5);
    for (const auto& c : cases) {
        // The trace prints the enum as a number: 0 is Right, 1 Wrong, 2 Back and 3 AskerGone.
        SCOPED_TRACE(::testing::Message() << "answer " << c.answer);
        // Waits out what the round before left behind, using the gate's own figures, so the next
        // Ask opens the gate even if those waits are changed.
        seconds(managers(world).gate()->shutFor() + GrownUpGate::kLinkOnItsWay);
        // Made in every round but the asker only in the last, where the switch destroys it; the
        // other rounds destroy it at their end.
        GameObject* stranger = world.createObject("Stranger", camera());
        Component* asker = corner();
        if (c.answer == AskerGone) asker = stranger->AddComponent<test::Probe>();
        ASSERT_NE(asker, nullptr);
        int runs = 0, dropped = 0;
        GrownUpGate::Ask(*asker, "OnRateClicked", [&runs] { ++runs; });
        frames(2);
        ASSERT_EQ(state(), "GrownUpGate");
        GrownUpGate::Ask(*corner(), "OnMailClicked", [&dropped] { ++dropped; });
        EXPECT_EQ(runs, 0);
        switch (c.answer) {
            case Right: ASSERT_TRUE(answerGate(true)); break;
            case Wrong: ASSERT_TRUE(answerGate(false)); break;
            case Back: back(); break;
            // The answer is right here, so only the missing asker can keep the continuation from
            // running. A frame passes after Destroy so that the gate is answered with the asker
            // already gone.
            case AskerGone:
                world.Destroy(stranger);
                frames(1);
                ASSERT_TRUE(answerGate(true));
                break;
        }
        frames(2);
        EXPECT_EQ(state(), "PrivacyPolicy");
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(dropped, 0);
        if (c.answer != AskerGone) world.Destroy(stranger);
    }
    // Right and AskerGone both answered correctly, so the gate counts two passes although only one
    // continuation ran.
    EXPECT_EQ(managers(world).gate()->passed(), 2);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_FALSE(PlayerPrefs(world).HasKey("GAME_RATED"));
}

TEST_F(CornerTest, RemindersOffCancelsWhatIsPendingAndSchedulesNothingUntilOnAgain) {
    start();
    ASSERT_EQ(pendingIds(), (std::vector<std::int32_t>{2222}));
    // A daily-bonus reminder pending from an earlier start goes too.
    world.services.scheduleNotification(notificationAfterHours(2221, 24, "Congratulations", "an item"));
    EXPECT_EQ(text("Card/Reminders/State"), "Reminders to play: on");
    // Counted after the extra reminder was scheduled, so the later comparison notices even a
    // request that was made and then cancelled.
    const std::size_t requests = outbox.of("notification").size();

    ASSERT_TRUE(tap("Card/Reminders/Off"));
    EXPECT_EQ(prefs.GetInt(GameManager::REMINDERS_ENABLED, -1), 0);
    EXPECT_TRUE(pendingIds().empty());
    // Two reminders were pending, 2222 from the start and 2221 added above, and two cancels go
    // out.
    EXPECT_EQ(outbox.of("cancel_notification").size(), 2u);
    EXPECT_EQ(text("Card/Reminders/State"), "Reminders to play: off");
    EXPECT_TRUE(shown("Card/Reminders/On"));
    EXPECT_FALSE(shown("Card/Reminders/Off"));

    // What schedules reminders at each start and after a bonus asks nothing of the notifier now.
    managers(world).game()->ScheduleLocalNotification();
    GameObject* bonus = world.find("/DailyBonus");
    ASSERT_NE(bonus, nullptr);
    // Called directly, as is the game manager's method above, so the check covers the schedulers
    // themselves and not just the corner's button.
    bonus->GetComponent<DailyBonusZentik>()->ScheduleDailyBonusNotification("Congratulations", "an item", 24);
    EXPECT_TRUE(pendingIds().empty());
    EXPECT_EQ(outbox.of("notification").size(), requests);

    ASSERT_TRUE(tap("Card/Reminders/On"));
    EXPECT_EQ(prefs.GetInt(GameManager::REMINDERS_ENABLED, -1), 1);
    EXPECT_EQ(pendingIds(), (std::vector<std::int32_t>{2222}));
    // Switching on again schedules the full delay of eight hours, 28800 seconds.
    EXPECT_EQ(notifier.pending()[0].request.delaySeconds, 8 * 3600);
    EXPECT_EQ(text("Card/Reminders/State"), "Reminders to play: on");
}

// The gate is off here, so each tap opens its link at once, in the order of the taps. The store
// link is built from the packageIdentifier setting, so the test does not depend on one package
// name.
TEST_F(CornerTest, RateAndMailOpenTheRatingPanelsLinks) {
    start();
    ASSERT_TRUE(tap("Card/Rate"));
    ASSERT_TRUE(tap("Card/Mail"));
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], "market://details?id=" + Settings::get("packageIdentifier"));
    EXPECT_EQ(opener.opened[1], RateScript::FeedbackMailLink());
    EXPECT_EQ(prefs.GetInt("GAME_RATED"), 1);
    EXPECT_EQ(state(), "PrivacyPolicy");
}

}  // namespace
