/*
 * Grants the daily bonus items one at a time as hours pass, keeping the time of the last bonus and
 * a bonus index in PlayerPrefs. Start drives the work: it builds dailyBonusItems from the
 * catalogue, stores the time on a first start, lets IsBonusReady find the first locked item and
 * decide on a grant, and has UnlockDailyBonusItems open the items below the stored index. That
 * index is how a grant reaches the unlocking step, so their order matters. A grant also sets
 * m_granted, which the delayed PushCongratsPopup reads to pick the name and picture.
 */
#include "rewards/daily_bonus.hpp"

#include <algorithm>

#include "base/locale.hpp"
#include "base/log.hpp"
#include "consent/constants.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "core/sound_manager.hpp"
#include "engine/world.hpp"
#include "engine/world_services.hpp"
#include "rewards/item_unlocker.hpp"
#include "rewards/reward_items.hpp"
#include "rewards/reward_popups.hpp"

namespace scrub {

namespace {
constexpr const char* kWho = "DailyBonusZentik";

void bindDailyBonusZentik(ClassBuilder<DailyBonusZentik>& b) {
    using D = DailyBonusZentik;
    b.field("hoursSlots", &D::hoursSlots)
        .field("itemsName", &D::itemsName)
        .field("itemsTextures", &D::itemsTextures)
        .field("DBitemsCount", &D::DBitemsCount)
        .field("bonusItems", &D::bonusItems)
        .method("InitializeDailyGameBonus", &D::InitializeDailyGameBonus)
        .method("IsBonusReady", &D::IsBonusReady)
        .method("UnlockDailyBonusItems", &D::UnlockDailyBonusItems)
        .method("SaveCurrentTime", &D::SaveCurrentTime)
        .method("PushCongratsPopup", &D::PushCongratsPopup);
}

void bindDailyBonusPopup(ClassBuilder<DailyBonusPopup>& b) {
    b.method("OnCloseButtonClicked", &DailyBonusPopup::OnCloseButtonClicked);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(DailyBonusZentik, Component, bindDailyBonusZentik)
SCRUB_DEFINE_COMPONENT(DailyBonusPopup, BasePanel, bindDailyBonusPopup)

DailyBonusZentik* Managers::dailyBonus() const {
    if (DailyBonusZentik* d = m_world.slotted<DailyBonusZentik>()) return d;
    return m_world.FindObjectOfType<DailyBonusZentik>();
}

void DailyBonusZentik::Awake() { world().fillSlot(this); }

void DailyBonusZentik::OnDestroy() {
    // Only the instance holding the slot empties it; if another has filled it since, that one
    // stays.
    if (world().slotted<DailyBonusZentik>() == this) world().fillSlot<DailyBonusZentik>(nullptr);
}

std::string DailyBonusZentik::firstStartText(const std::string& itemName) {
    // The sentence is translated with its placeholders still in it, so a translation may move
    // {item} and {game}; the item's name is translated on its own.
    return fillIn(Texts::tr("You have just unlocked {item}. Play {game} daily to unlock more items"),
                  {{"item", Texts::tr("item", itemName)}, {"game", Constants::GAME_NAME}});
}

std::string DailyBonusZentik::grantText(const std::string& itemName) {
    return fillIn(Texts::tr("You have just unlocked {item} Play {game} daily to unlock more items"),
                  {{"item", Texts::tr("item", itemName)}, {"game", Constants::GAME_NAME}});
}

void DailyBonusZentik::Start() {
    // The list comes first because count() and the first-start reminder read it. The time check
    // must precede IsBonusReady, and the unlocking must follow it, since it reads the index
    // written there.
    dailyBonusItems.clear();
    for (auto& item : catalogueItems(world(), bonusItems, kWho)) AddDailyBonusItem(std::move(item));
    InitializeDailyGameBonus();
    IsBonusReady();
    UnlockDailyBonusItems();
}

std::int32_t DailyBonusZentik::count() const {
    // An index below the result is valid in all four lists. With 5 items, 4 names, 4 pictures, 3
    // hour slots and DBitemsCount 4 it is 3; a negative DBitemsCount gives 0.
    std::size_t n = std::min({dailyBonusItems.size(), itemsName.size(), itemsTextures.size(), hoursSlots.size()});
    std::int32_t c = std::clamp<std::int32_t>(DBitemsCount, 0, static_cast<std::int32_t>(n));
    return c;
}

std::int64_t DailyBonusZentik::now() const { return world().services.wallClock(); }

void DailyBonusZentik::InitializeDailyGameBonus() {
    // The first start is the one that finds no stored time (a restart within the same second
    // must not count as one).
    if (!PlayerPrefs(world()).HasKey(GAME_LAST_OPENED)) SaveCurrentTime();
}

void DailyBonusZentik::SaveCurrentTime() {
    const PlayerPrefs prefs(world());
    // Time and index are saved before the checks below, so a start without a reminder still starts
    // the clock.
    prefs.SetString(GAME_LAST_OPENED, formatLocalTime(now(), kTimeFormat));
    prefs.SetInt(Daily_Bonus_Index, 0);
    prefs.Save();
    if (itemsName.empty() || hoursSlots.empty()) {
        Log::warning(std::string(kWho) + ": no bonus item names or hours are set; no first-start reminder");
        return;
    }
    // The reminder says the item has been unlocked: an item that is open already (every item,
    // in the shipped game) would be announced for nothing.
    if (dailyBonusItems.empty() || !dailyBonusItems.front()->isLocked()) return;
    ScheduleDailyBonusNotification(Texts::tr(kReminderTitle), firstStartText(itemsName[0]), hoursSlots[0]);
}

std::int64_t DailyBonusZentik::lastBonusTime() {
    const PlayerPrefs prefs(world());
    const std::int64_t at = now();
    // A value of another type is as unreadable as a text in another form.
    const bool stored = prefs.HasKey(GAME_LAST_OPENED);
    const std::string text = stored ? prefs.GetString(GAME_LAST_OPENED) : formatLocalTime(at, kTimeFormat);
    std::int64_t last = at;
    if (parseLocalTime(text, last)) {
        // A time ahead of the clock (the clock was set back) is kept: moving it to now would let
        // a child set the clock back and forth for a bonus every time.
        if (last > at)
            Log::warning(std::string(kWho) + ": \"" + GAME_LAST_OPENED + "\" = \"" + text +
                         "\" lies in the future (the clock was set back); the bonus waits for it");
        // For a time two hours ahead IsBonusReady gets -7200 seconds, which is under even a slot
        // of 0 hours, so nothing is granted.
        return last;
    }
    // Granted items keep their own lock flags, so restarting the clock loses nothing but the wait.
    Log::warning(std::string(kWho) + ": \"" + GAME_LAST_OPENED +
                 "\" = " + (text.empty() ? "(no text)" : "\"" + text + "\"") +
                 " is not a time this game wrote; the bonus clock starts again now");
    // Without this write each start would find the same unreadable text and begin the wait anew.
    prefs.SetString(GAME_LAST_OPENED, formatLocalTime(at, kTimeFormat));
    prefs.Save();
    return at;
}

void DailyBonusZentik::IsBonusReady() {
    const PlayerPrefs prefs(world());
    const std::int64_t elapsed = now() - lastBonusTime();
    const std::int32_t n = count();
    // The scan goes by the items' lock flags, not by the stored index. With items 0 and 1 open and
    // item 2 locked it stops at 2; a 24-hour slot needs 86400 seconds, so 90000 elapsed grants it,
    // and the stored index becomes 3.
    std::int32_t index = 0;
    while (index < n && !dailyBonusItems[std::size_t(index)]->isLocked()) ++index;
    prefs.SetInt(Daily_Bonus_Index, index);
    prefs.Save();
    if (index == n) return;
    const std::size_t i = std::size_t(index);
    if (elapsed < std::int64_t(hoursSlots[i]) * 3600) return;

    prefs.SetString(GAME_LAST_OPENED, formatLocalTime(now(), kTimeFormat));
    m_granted = index;
    Invoke("PushCongratsPopup", kCongratsDelay);
    ScheduleDailyBonusNotification(Texts::tr(kReminderTitle), grantText(itemsName[i]), hoursSlots[i]);
    // UnlockDailyBonusItems opens the items below this index, so index + 1 includes the granted
    // one; its Save also writes out the new time.
    prefs.SetInt(Daily_Bonus_Index, index + 1);
}

void DailyBonusZentik::UnlockDailyBonusItems() {
    const PlayerPrefs prefs(world());
    const std::int32_t stored = prefs.GetInt(Daily_Bonus_Index, 0);
    if (stored > DBitemsCount) return;
    const std::int32_t upTo = std::min(stored, count());
    bool changed = false;
    for (std::int32_t i = 0; i < upTo; ++i) {
        auto& item = dailyBonusItems[std::size_t(i)];
        // The flag is read before it is cleared; the other way round changed would stay false and
        // nothing would be saved.
        changed = changed || item->isLocked();
        item->setIsLocked(false);
    }
    // A granted item is saved at once: a crash before the next save must not take it back.
    if (changed) prefs.Save();
}

void DailyBonusZentik::ScheduleDailyBonusNotification(const std::string& title, const std::string& notificationMessage,
                                                      std::int32_t nextScheduleHours) {
    // Without a GameManager reminders count as enabled.
    if (GameManager* gm = managers(world()).game(); gm && !gm->Reminders_Enabled()) {
        Log::info(std::string(kWho) + ": reminders are off; the bonus reminder is not scheduled");
        return;
    }
    world().services.scheduleNotification(
        notificationAfterHours(kReminderId, std::max<std::int32_t>(nextScheduleHours, 0), title, notificationMessage));
}

void DailyBonusZentik::PushCongratsPopup() {
    GameNavigationController* nav = managers(world()).navigation();
    if (!nav) {
        Log::error(std::string(kWho) + ": no GameNavigationController to show the congratulations");
        return;
    }
    // Without a grant in this run the panel is pushed without arguments, and CongratzPopup turns
    // to the holder's item instead.
    if (m_granted < 0 || m_granted >= count()) {
        nav->PushPanel(GameState::Congratulations);
        return;
    }
    const std::size_t i = std::size_t(m_granted);
    nav->PushPanel(GameState::Congratulations, {{kItemText, itemsName[i]}, {kItemPicture, itemsTextures[i].name}});
}

void DailyBonusZentik::AddDailyBonusItem(std::shared_ptr<BaseItem> item) {
    // Null is dropped here because the lock checks dereference the entries untested.
    if (item) dailyBonusItems.push_back(std::move(item));
}

void DailyBonusZentik::AddDailyBonusItems(const std::vector<std::shared_ptr<BaseItem>>& items) { (void)items; }

void DailyBonusPopup::OnCloseButtonClicked() {
    if (SoundManager* s = managers(world()).sound()) s->PlayButtonSound();
    if (GameNavigationController* nav = managers(world()).navigation()) nav->PopMenu();
}

}  // namespace scrub
