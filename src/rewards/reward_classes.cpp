/*
 * Adds the classes of the reward holder, the popups, the store, the daily bonus and the surprise
 * box to the engine's Registry.
 */
#include "rewards/reward_classes.hpp"

#include "engine/registry.hpp"
#include "rewards/daily_bonus.hpp"
#include "rewards/item_unlocker.hpp"
#include "rewards/reward_popups.hpp"
#include "rewards/store_panel.hpp"
#include "rewards/surprize_box.hpp"

namespace scrub {
// A further component class of this group needs its own line here.
void registerRewardClasses() {
    Registry::add(ItemUnlocker::staticClass());
    Registry::add(WatchVideoPopup::staticClass());
    Registry::add(TryLaterVideoPopup::staticClass());
    Registry::add(CongratzPopup::staticClass());
    Registry::add(StorePanel::staticClass());
    Registry::add(DailyBonusZentik::staticClass());
    Registry::add(DailyBonusPopup::staticClass());
    Registry::add(SurprizeBox::staticClass());
}
}  // namespace scrub
