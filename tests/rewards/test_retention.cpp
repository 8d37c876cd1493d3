#include <gtest/gtest.h>

#include "base/settings.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "rewards/daily_bonus.hpp"
#include "rewards/item_unlocker.hpp"
#include "rewards/reward_popups.hpp"
#include "rewards/surprize_box.hpp"
#include "services/prefs.hpp"
#include "support/test_world.hpp"

using namespace scrub;

namespace {

constexpr std::int64_t kHour = 3600;
// Held back until the bonus or a video opens them; the shipped game holds none.
constexpr const char* kRewardItems = "4_Cleaner,4_Mop,3_Mop";

// The real game scene with consent given; the daily bonus runs on the first frame.
struct RetentionTest : test::WorldTest {
    void SetUp() override {
        prefs.SetInt("ADS_ENABLED", 1);
        settingOverrides["rewardItems"] = kRewardItems;
    }
    void TearDown() override { Settings::clear(); }
    // Loads the game without running a frame, so the bonus's scene data can still be changed.
    DailyBonusZentik* load() {
        EXPECT_TRUE(loadGame());
        return managers(world).dailyBonus();
    }
    std::string nowText(std::int64_t offset = 0) const {
        return formatLocalTime(clock.now() + offset, DailyBonusZentik::kTimeFormat);
    }
    std::vector<NotificationRequest> bonusReminders() const {
        std::vector<NotificationRequest> out;
        for (auto& j : outbox.of("notification")) {
            NotificationRequest r;
            std::string why;
            EXPECT_TRUE(fromJson(j, r, why)) << why;
            if (r.id == DailyBonusZentik::kReminderId) out.push_back(r);
        }
        return out;
    }
    bool locked(const char* key) const { return prefs.GetString(key) == "True"; }
};

TEST_F(RetentionTest, ASlotOfNoHoursGrantsTheFirstItemAtTheFirstStartWithBothReminders) {
    DailyBonusZentik* bonus = load();
    ASSERT_NE(bonus, nullptr);
    bonus->hoursSlots = {0, 24, 24};
    frames(3);
    EXPECT_FALSE(locked("4_Cleaner"));
    EXPECT_FALSE(prefs.dirty());  // the grant is saved at once
    EXPECT_EQ(prefs.GetInt("DailyBonusIndex"), 1);
    auto sent = bonusReminders();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].message, "You have just unlocked Lilac Cleaner. Play Scrubtopia2 daily to unlock more items");
    EXPECT_EQ(sent[1].message, "You have just unlocked Lilac Cleaner Play Scrubtopia2 daily to unlock more items");
    for (auto& r : sent) {
        EXPECT_EQ(r.delaySeconds, 0);
        EXPECT_EQ(r.title, "Congratulations");
    }
    // The later request replaced the earlier one under the same identifier.
    int pendingBonus = 0;
    for (auto& p : notifier.pending())
        if (p.request.id == 2221) {
            ++pendingBonus;
            EXPECT_EQ(p.request.message, sent[1].message);
        }
    EXPECT_EQ(pendingBonus, 1);
    seconds(1.85);
    EXPECT_EQ(state(), "MainMenu");
    seconds(0.2);
    EXPECT_EQ(state(), "Congratulations");
    auto* popup = static_cast<CongratzPopup*>(nav()->createdPanel(GameState::Congratulations));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->imageName->text, "Lilac Cleaner");
    EXPECT_EQ(popup->imageHolder->mainTexture.name, "cleaner_4");
}

// The bonus hands the popup what it shows: the holder, which a store opener may have filled
// during the wait, keeps that at every frame, and the popup still shows the bonus item.
TEST_F(RetentionTest, TheBonusPopupShowsItsItemAndLeavesTheRewardHolderAsItWas) {
    DailyBonusZentik* bonus = load();
    ASSERT_NE(bonus, nullptr);
    bonus->hoursSlots = {0, 24, 24};
    frames(3);
    ItemUnlocker* holder = managers(world).unlocker();
    ASSERT_NE(holder, nullptr);
    holder->itemToUnlockText = "Basin";
    holder->itemToUnlockTexture = Picture{"basin_2"};
    CongratzPopup* popup = nullptr;
    for (int i = 0; i < 240 && !popup; ++i) {
        frames(1);
        EXPECT_EQ(holder->itemToUnlockText, "Basin");
        EXPECT_EQ(holder->itemToUnlockTexture.name, "basin_2");
        popup = static_cast<CongratzPopup*>(nav()->createdPanel(GameState::Congratulations));
    }
    ASSERT_NE(popup, nullptr);
    frames(2);
    EXPECT_EQ(popup->imageName->text, "Lilac Cleaner");
    EXPECT_EQ(popup->imageHolder->mainTexture.name, "cleaner_4");
    EXPECT_EQ(holder->itemToUnlockText, "Basin");
    EXPECT_EQ(holder->itemToUnlockTexture.name, "basin_2");
}

// A stored value that is no readable time (another form, a locale's, no text, a number)
// restarts the bonus clock: no crash, nothing granted early, nothing granted before lost.
TEST_F(RetentionTest, AnUnreadableBonusTimeRestartsTheClockAndKeepsWhatWasGranted) {
    for (Prefs::Value stored : {Prefs::Value("3/3/2024 2:05:09 PM"), Prefs::Value(""),
                                Prefs::Value("2024-13-40 99:99:99"), Prefs::Value(1709474709)}) {
        SCOPED_TRACE(std::holds_alternative<int>(stored) ? "the number" : std::get<std::string>(stored));
        test::TestWorld w;
        w.settingOverrides["rewardItems"] = kRewardItems;
        w.prefs.SetInt("ADS_ENABLED", 1);
        if (auto* n = std::get_if<int>(&stored)) w.prefs.SetInt("GameLastOpened", *n);
        else w.prefs.SetString("GameLastOpened", std::get<std::string>(stored));
        w.prefs.SetInt("DailyBonusIndex", 1);
        w.prefs.SetString("4_Cleaner", "False");  // granted before
        ASSERT_TRUE(w.loadGame());
        w.frames(3);
        EXPECT_TRUE(Log::contains("the bonus clock starts again now", LogLevel::Warning));
        EXPECT_EQ(w.prefs.GetString("GameLastOpened"), formatLocalTime(w.clock.now(), DailyBonusZentik::kTimeFormat));
        EXPECT_EQ(w.prefs.GetString("4_Cleaner"), "False");
        EXPECT_EQ(w.prefs.GetString("4_Mop"), "True");
        EXPECT_EQ(w.prefs.GetInt("DailyBonusIndex"), 1);
        EXPECT_EQ(w.outbox.of("notification").size(), 1u);  // only the general reminder
        Log::clear();
    }
}

// A stored time ahead of the clock (the clock was set back) grants nothing and is kept, also
// with a slot of no hours: setting the clock back and forth gains nothing.
TEST_F(RetentionTest, ABonusTimeInTheFutureGrantsNothingAndStays) {
    const std::string ahead = nowText(5 * kHour);
    prefs.SetString("GameLastOpened", ahead);
    DailyBonusZentik* bonus = load();
    bonus->hoursSlots = {0, 0, 0};
    frames(3);
    EXPECT_TRUE(Log::contains("lies in the future", LogLevel::Warning));
    EXPECT_EQ(prefs.GetString("GameLastOpened"), ahead);
    EXPECT_TRUE(locked("4_Cleaner"));
    EXPECT_EQ(prefs.GetInt("DailyBonusIndex"), 0);
    EXPECT_TRUE(bonusReminders().empty());
    seconds(2.5);
    EXPECT_EQ(state(), "MainMenu");
}

// An item opened by a video is skipped, and so is its slot: the next locked item comes after
// its own hours, and its reminder carries them.
TEST_F(RetentionTest, AnItemOpenedOtherwiseIsSkippedWithItsSlot) {
    prefs.SetString("GameLastOpened", nowText(-25 * kHour));
    prefs.SetString("4_Cleaner", "False");
    DailyBonusZentik* bonus = load();
    bonus->hoursSlots = {100, 24, 100};
    frames(3);
    EXPECT_FALSE(locked("4_Mop"));
    EXPECT_TRUE(locked("3_Mop"));
    EXPECT_EQ(prefs.GetInt("DailyBonusIndex"), 2);
    auto sent = bonusReminders();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].delaySeconds, 24 * kHour);
    EXPECT_EQ(sent[0].message, "You have just unlocked Sunny Brush Play Scrubtopia2 daily to unlock more items");
    EXPECT_EQ(prefs.GetString("GameLastOpened"), nowText());
}

// Scene data that breaks the lists' agreement (a count past the lists, a missing item) is cut
// down to what the lists hold; the bonus then reads nothing past them.
TEST_F(RetentionTest, ACountPastTheListsIsCutToThem) {
    prefs.SetString("GameLastOpened", nowText(-200 * kHour));
    DailyBonusZentik* bonus = load();
    bonus->DBitemsCount = 9;
    bonus->bonusItems = {"4_Cleaner", "9_Nothing"};
    bonus->hoursSlots = {24};
    frames(3);
    EXPECT_TRUE(Log::contains("no catalogue item is stored under '9_Nothing'", LogLevel::Warning));
    EXPECT_FALSE(locked("4_Cleaner"));
    frames(1);
    // Only one item fits every list: the next start has nothing left.
    prefs.SetString("GameLastOpened", nowText(-200 * kHour));
    bonus->IsBonusReady();
    EXPECT_EQ(prefs.GetInt("DailyBonusIndex"), 1);
}

// --- the surprise box, on the main menu

struct BoxTest : RetentionTest {
    SurprizeBox* box = nullptr;
    void start(bool firstSessionPlayed = true) {
        prefs.SetInt("FirstSessionPlayed", firstSessionPlayed ? 1 : 0);
        prefs.SetString("GameLastOpened", nowText());  // no bonus in the way
        ASSERT_TRUE(loadGame());
        frames(3);
        ASSERT_EQ(state(), "MainMenu");
        GameObject* o = find("SurpriseBox");
        ASSERT_NE(o, nullptr);
        box = o->GetComponent<SurprizeBox>();
        ASSERT_NE(box, nullptr);
    }
    bool shown() const { return box->gameObject().activeSelf(); }
};

TEST_F(BoxTest, ComesAfterItsDelayStaysTwentySecondsAndShrinksAway) {
    for (bool played : {true, false}) {
        SCOPED_TRACE(played ? "a first session played" : "the first session");
        test::TestWorld w;
        w.settingOverrides["rewardItems"] = kRewardItems;
        w.prefs.SetInt("ADS_ENABLED", 1);
        w.prefs.SetInt("FirstSessionPlayed", played ? 1 : 0);
        ASSERT_TRUE(w.loadGame());
        w.frames(3);
        SurprizeBox* b = w.find("SurpriseBox")->GetComponent<SurprizeBox>();
        const double at = played ? 10 : 25;
        const double t0 = w.world.time();
        auto until = [&](double t) { w.seconds(t0 + t - w.world.time()); };
        until(at - 0.1);
        EXPECT_FALSE(b->gameObject().activeSelf());
        until(at + 0.1);
        EXPECT_TRUE(b->gameObject().activeSelf());
        until(at + 20.1);
        EXPECT_TRUE(b->gameObject().activeSelf());
        EXPECT_LT(b->gameObject().localScale.x, 1.0f);  // shrinking
        until(at + 21.1);
        EXPECT_FALSE(b->gameObject().activeSelf());
        EXPECT_TRUE(b->surprizeBoxUsed);
    }
}

// No video ready: the try-later answer forgets the tap, so another opener's later reward does
// not send the box away.
TEST_F(BoxTest, ATapWithoutAVideoIsForgottenAndAnotherOpenersRewardLeavesTheBox) {
    start();
    Settings::set("demoVideoAd", "notready");
    seconds(10.2);
    ASSERT_TRUE(shown());
    ASSERT_TRUE(tap("SurpriseBox"));
    frames(2);
    EXPECT_TRUE(box->surprizeBoxClick);
    ASSERT_TRUE(tap("Card/Watch"));
    ASSERT_TRUE(answerGate());
    frames(2);
    EXPECT_EQ(state(), "TryLaterVideoPopup");
    EXPECT_FALSE(box->surprizeBoxClick);
    world.Broadcast("RewardUser");
    EXPECT_TRUE(shown());
    EXPECT_EQ(prefs.GetInt("SBOX_ITEMS"), 0);
}

// An entry opened another way is skipped by the next tap; with nothing locked left a tap only
// stores the place, and a new box stays off.
TEST_F(BoxTest, SkipsWhatWasOpenedOtherwiseAndStaysOffWithNothingLeft) {
    start();
    seconds(10.2);
    prefs.SetString("4_Mop", "False");
    ASSERT_TRUE(tap("SurpriseBox"));
    frames(2);
    EXPECT_EQ(state(), "WatchVideoPopup");
    EXPECT_EQ(managers(world).unlocker()->itemToUnlock, managers(world).game()->brushDictionary.at("3"));
    EXPECT_EQ(managers(world).unlocker()->itemToUnlockText, "Lilac Brush");
    EXPECT_EQ(box->surprizeBoxItemIndex, 2);
    EXPECT_EQ(prefs.GetInt("SBOX_ITEMS"), 1);
    ASSERT_TRUE(tap("Card/Cancel"));
    frames(2);
    EXPECT_FALSE(box->surprizeBoxClick);

    prefs.SetString("3_Mop", "False");
    prefs.SetString("4_Cleaner", "False");
    ASSERT_TRUE(tap("SurpriseBox"));
    frames(2);
    EXPECT_EQ(state(), "MainMenu");
    EXPECT_EQ(prefs.GetInt("SBOX_ITEMS"), 3);
    EXPECT_TRUE(shown());

    // The menu made afresh: its new box finds nothing to offer. Ids tell the boxes apart: the
    // allocator may give the new one the old one's address.
    const ComponentId oldBox = box->id();
    nav()->PushPanel(GameState::CleaningScene);
    frames(2);
    nav()->PopMenu();
    frames(2);
    ASSERT_EQ(state(), "MainMenu");
    GameObject* again = find("SurpriseBox");
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->GetComponent<SurprizeBox>(), nullptr);
    EXPECT_NE(again->GetComponent<SurprizeBox>()->id(), oldBox);
    seconds(30);
    EXPECT_FALSE(again->activeSelf());
}

}  // namespace
