#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/locale.hpp"
#include "core/data_provider.hpp"
#include "core/fixture_kinds.hpp"
#include "core/singleton.hpp"

namespace scrub {

// App-wide game state: the catalogue, the player's fixture choices and the per-run flags that
// panels hand to one another, the stored consent and rated flags, pausing and the analytics switch.
class GameManager final : public Singleton<GameManager> {
    SCRUB_COMPONENT(GameManager)
public:
    static constexpr const char* ADS_ENABLED = "ADS_ENABLED";
    static constexpr const char* GAME_RATED = "GAME_RATED";
    // Whether the game reminds the player to come back (1, the default) or not (0): the grown-ups' choice.
    static constexpr const char* REMINDERS_ENABLED = "REMINDERS_ENABLED";
    static constexpr std::int32_t kGeneralReminderId = 2222;
    static constexpr std::int64_t kGeneralReminderHours = 8;
    static constexpr const char* kGeneralReminderTitle = translatable("Scrubtopia");
    static constexpr const char* kGeneralReminderMessages[3] = {
        translatable("Play Scrubtopia to clean your bathroom"), translatable("Play Scrubtopia now!"),
        translatable("Play Scrubtopia now and try to keep your bathroom clean")};

    // The row of the fixture kind shown or chosen: 0 toilet, 1 bath tub, 2 basin.
    std::int32_t gameSelectedIndex = 0;
    std::int32_t becteriaNumber = 0;
    bool isBecteriaCOMPLETED = false;
    bool isPaused = false;
    bool isSoundPaused = false;
    bool isRate = false;
    bool onUnlockCharacterClicked = false;

    ItemDictionary harpicDictionary;
    ItemDictionary brushDictionary;
    ItemDictionary SelectionItemDictionary;
    // Preference keys of the items that only a reward opens (video, daily bonus, surprise box):
    // the catalogue build, which opens every item, leaves these as they were stored (locked
    // until first opened), so the rewards have something to give. The shipped game holds none
    // back; the setting rewardItems (a comma-separated list) adds to this field.
    std::vector<std::string> rewardItems;

    // Per fixture kind, in the rows' order: the model chosen, the finished flag (shows Next at
    // once) and the catalogue dictionary. Scenes and scripts reach the first two by the row's
    // numberField and finishedField.
    struct FixtureChoice {
        std::int32_t number = 0;
        bool finished = false;
        ItemDictionary dictionary;
    };
    std::vector<FixtureChoice> fixtures = std::vector<FixtureChoice>(fixtureKinds().size());
    FixtureChoice& fixture(const FixtureKind& kind) { return fixtures[fixtureKindSlot(kind)]; }
    const FixtureChoice& fixture(const FixtureKind& kind) const { return fixtures[fixtureKindSlot(kind)]; }
    // The kind whose screen is `shownAt`; it must have a row.
    FixtureChoice& fixture(GameState shownAt) { return fixture(*fixtureKindShownAt(shownAt)); }

    // Carries the analytics components (AnalyticsClient and GoogleAnalytics), switched with consent.
    ObjRef analytics;

    // Every catalogue dictionary: the fixture kinds' in their rows' order, then cleaners, brushes, kinds.
    std::vector<const ItemDictionary*> catalogue() const;

    // Integer preferences, 1 or 0; written without an explicit save.
    bool Ads_Enabled() const;
    void setAds_Enabled(bool on);
    bool Game_Rated() const;
    void setGame_Rated(bool on);
    bool Reminders_Enabled() const;
    // Off cancels every pending reminder; on schedules the general reminder again.
    void setReminders_Enabled(bool on);

    void PauseGame();
    void UnPauseGame();
    void OnAnalyticsComponentEnable();
    void OnAnalyticsComponentDisable();
    // The general reminder: one of the three messages, picked by the world's random source. With
    // reminders off it schedules nothing and cancels any reminder still pending.
    void ScheduleLocalNotification();
    void ShowMoreApps();

protected:
    // Tag check, survival across scene loads, and the catalogue build.
    void Awake() override;
    // First frame: the general reminder.
    void Start() override;
    // Replaces the base handler: a destroyed duplicate must not mark the real one as gone.
    void OnDestroy() override;

private:
    void switchAnalytics(bool on);
    void cancelPendingReminders();
    // Writes back the stored lock flags of rewardItems taken before the build.
    void keepStoredLocks(const std::vector<std::pair<std::string, std::string>>& kept);
};

}  // namespace scrub
