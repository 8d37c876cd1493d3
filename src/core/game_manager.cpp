/*
 * Builds the catalogue when the manager wakes and keeps the preferences, pause state, analytics
 * switch and reminders that go with it. Waking runs in a fixed order: stored lock values are read,
 * the dictionaries are built, the values are written back, and last the lockedItems setting is
 * applied. The catalogue's dictionaries are listed in one place, which both the write-back and
 * that setting go through. Consent, rating and reminder choices live in PlayerPrefs rather than in
 * fields, so a getter reads the stored value on each call.
 */
#include "core/game_manager.hpp"

#include <random>
#include <sstream>

#include "base/locale.hpp"
#include "base/log.hpp"
#include "base/settings.hpp"
#include "core/analytics_switch.hpp"
#include "core/fixture_kinds.hpp"
#include "core/managers.hpp"
#include "engine/world.hpp"
#include "engine/world_services.hpp"

namespace scrub {

namespace {
constexpr const char* kTag = "GameManager";

// The accessors capture pointers to rows of the fixture table, so the table must not grow or move
// its rows once the class is bound. The two loops run in opposite directions: number fields follow
// the table, finished flags start from its last row.
void bindGameManager(ClassBuilder<GameManager>& b) {
    const auto& kinds = fixtureKinds();
    for (const FixtureKind& k : kinds)
        b.slot<std::int32_t>(k.numberField,
                             [row = &k](GameManager& g) -> std::int32_t& { return g.fixture(*row).number; });
    b.field("gameSelectedIndex", &GameManager::gameSelectedIndex)
        .field("becteriaNumber", &GameManager::becteriaNumber)
        .field("isBecteriaCOMPLETED", &GameManager::isBecteriaCOMPLETED);
    // In the order of play.
    for (auto k = kinds.rbegin(); k != kinds.rend(); ++k)
        b.slot<bool>(k->finishedField, [row = &*k](GameManager& g) -> bool& { return g.fixture(*row).finished; });
    b.field("isPaused", &GameManager::isPaused)
        .field("isSoundPaused", &GameManager::isSoundPaused)
        .field("isRate", &GameManager::isRate)
        .field("onUnlockCharacterClicked", &GameManager::onUnlockCharacterClicked)
        .field("analytics", &GameManager::analytics)
        .field("rewardItems", &GameManager::rewardItems)
        .method("PauseGame", &GameManager::PauseGame)
        .method("UnPauseGame", &GameManager::UnPauseGame)
        .method("OnAnalyticsComponentEnable", &GameManager::OnAnalyticsComponentEnable)
        .method("OnAnalyticsComponentDisable", &GameManager::OnAnalyticsComponentDisable)
        .method("ScheduleLocalNotification", &GameManager::ScheduleLocalNotification)
        .method("ShowMoreApps", &GameManager::ShowMoreApps);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(GameManager, Singleton<GameManager>, bindGameManager)

GameManager* Managers::game() const { return GameManager::Instance(m_world); }

void GameManager::Awake() {
    // One tagged object or none means this one stays and survives scene loads; with two or more,
    // this one gives way.
    if (world().FindGameObjectsWithTag(kTag).size() < 2) gameObject().DontDestroyOnLoad();
    else world().Destroy(&gameObject());  // goes at the end of the frame; the steps below still run

    // Goes through Instance instead of this object, because a duplicate's own flag dies with it.
    if (GameManager* gm = Instance(world())) gm->isSoundPaused = false;

    // Taken before the build, which writes "False" for every item.
    std::vector<std::pair<std::string, std::string>> kept;
    // A copy, so keys from the setting are held back for this build without being added to the
    // field.
    std::vector<std::string> held = rewardItems;
    std::istringstream fromSetting(Settings::get("rewardItems"));
    for (std::string key; std::getline(fromSetting, key, ',');) {
        // Trims blanks and tabs: " 2_Basin " becomes "2_Basin". A piece of blanks alone has no
        // first or last match, ends up empty and is dropped, so stray commas do no harm.
        key.erase(0, key.find_first_not_of(" \t"));
        key.erase(key.find_last_not_of(" \t") + 1);
        if (!key.empty()) held.push_back(key);
    }
    // A key never stored before is taken as "True", which leaves the item locked until something
    // opens it.
    for (const std::string& key : held) kept.emplace_back(key, PlayerPrefs(world()).GetString(key, "True"));

    for (const FixtureKind& k : fixtureKinds()) fixture(k).dictionary = buildFixtureDictionary(world(), k);
    harpicDictionary = DataProvider::GetHarpicDictionary(world());
    brushDictionary = DataProvider::GetBrushDictionary(world());
    SelectionItemDictionary = DataProvider::GetSelectionItemsDictionary(world());
    // Needs all the dictionaries in place, because a key is looked up among the catalogue's items.
    // The lockedItems setting is applied afterwards, so it works on the restored flags.
    keepStoredLocks(kept);
    // A way to try the unlock flows by hand and in tests: --set lockedItems=2_Basin,0_Flush (or all).
    lockItemsFromList(world(), catalogue(), Settings::get("lockedItems"));
}

void GameManager::Start() { ScheduleLocalNotification(); }

void GameManager::keepStoredLocks(const std::vector<std::pair<std::string, std::string>>& kept) {
    for (const auto& [key, value] : kept) {
        bool known = false;
        for (const ItemDictionary* d : catalogue())
            for (const auto& [k, item] : *d) known = known || (item && item->lockKey() == key);
        // A key that matches no item's lockKey is reported and not written, so a misspelt name
        // leaves no stray preference behind.
        if (!known) {
            Log::warning("rewardItems: no catalogue item is stored under '" + key + "'");
            continue;
        }
        PlayerPrefs(world()).SetString(key, value);
    }
}

// Returns pointers into this manager's own members: they hold only while the manager lives and
// fixtures is not resized. A new dictionary must be added here, or its items are unknown to the
// stored-lock check and the lockedItems setting.
std::vector<const ItemDictionary*> GameManager::catalogue() const {
    std::vector<const ItemDictionary*> all;
    for (const FixtureChoice& f : fixtures) all.push_back(&f.dictionary);
    for (const ItemDictionary* d : {&harpicDictionary, &brushDictionary, &SelectionItemDictionary}) all.push_back(d);
    return all;
}

void GameManager::OnDestroy() {
    // While another tagged manager remains, the search finds it and the quitting flag is left
    // alone.
    if (world().FindGameObjectsWithTag(kTag).empty()) applicationIsQuitting(world()) = true;
}

// Nothing stored reads as 0, so consent counts as not given until it is set.
bool GameManager::Ads_Enabled() const { return PlayerPrefs(world()).GetInt(ADS_ENABLED, 0) != 0; }
// Consent and the rating are saved at once, not with the coalesced writes: a crash in the second
// after a withdrawal must not bring the consent back at the next start.
void GameManager::setAds_Enabled(bool on) {
    const PlayerPrefs prefs(world());
    prefs.SetInt(ADS_ENABLED, on ? 1 : 0);
    prefs.Save();
}
bool GameManager::Game_Rated() const { return PlayerPrefs(world()).GetInt(GAME_RATED, 0) != 0; }
void GameManager::setGame_Rated(bool on) {
    const PlayerPrefs prefs(world());
    prefs.SetInt(GAME_RATED, on ? 1 : 0);
    prefs.Save();
}

// The default here is 1, unlike the two flags above: reminders are on until they are switched off.
bool GameManager::Reminders_Enabled() const { return PlayerPrefs(world()).GetInt(REMINDERS_ENABLED, 1) != 0; }
void GameManager::setReminders_Enabled(bool on) {
    const PlayerPrefs prefs(world());
    prefs.SetInt(REMINDERS_ENABLED, on ? 1 : 0);
    prefs.Save();
    // The choice must be stored before this call, because ScheduleLocalNotification reads it
    // again; with the old 0 still there it would cancel instead of schedule.
    if (on) ScheduleLocalNotification();
    else cancelPendingReminders();
}

void GameManager::PauseGame() {
    isPaused = true;
    world().setTimeScale(0);
}

// Pauses are not counted: one call ends however many came before, and the time scale goes back to
// 1, not to an earlier value.
void GameManager::UnPauseGame() {
    isPaused = false;
    world().setTimeScale(1);
}

void GameManager::OnAnalyticsComponentEnable() { switchAnalytics(true); }
void GameManager::OnAnalyticsComponentDisable() { switchAnalytics(false); }

void GameManager::switchAnalytics(bool on) {
    GameObject* o = analytics.get();
    if (!o) {
        Log::error("GameManager: no analytics object is set; analytics left as it is");
        return;
    }
    // Gathered first: a switched component may change the object's list.
    std::vector<AnalyticsSwitch*> parts;
    // Picks parts by the AnalyticsSwitch interface, not by class name, so another component that
    // implements it is switched along with the rest.
    for (const auto& c : o->components())
        if (auto* part = dynamic_cast<AnalyticsSwitch*>(c.get())) parts.push_back(part);
    if (parts.empty()) Log::error("GameManager: '" + o->name() + "' has no analytics component");
    for (AnalyticsSwitch* part : parts) part->switchAnalytics(on);
}

void GameManager::ScheduleLocalNotification() {
    if (!Reminders_Enabled()) {
        Log::info("Reminders are off: none scheduled");
        // Cancels here too, so reminders left pending from an earlier run go away at the next
        // start.
        cancelPendingReminders();
        return;
    }
    std::vector<std::string> messages;
    for (const char* m : kGeneralReminderMessages) messages.push_back(Texts::tr(m));
    // Both bounds are included, hence size minus one: three messages give an index from 0 to 2.
    // The list must not be empty, or the unsigned subtraction wraps round.
    std::uniform_int_distribution<std::size_t> pick(0, messages.size() - 1);
    world().services.scheduleNotification(notificationAfterHours(
        kGeneralReminderId, kGeneralReminderHours, Texts::tr(kGeneralReminderTitle), messages[pick(world().random())]));
}

void GameManager::cancelPendingReminders() {
    Services& s = world().services;
    // Goes through the whole pending list, not just the general reminder's id.
    for (const PendingNotification& p : s.pendingNotifications()) s.cancelNotification(p.request.id);
}

// Opens nothing yet; a link opened here is handed to GrownUpGate::Ask, as every link out does.
void GameManager::ShowMoreApps() {}

}  // namespace scrub
