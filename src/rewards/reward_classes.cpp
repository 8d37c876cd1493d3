#include "rewards/reward_classes.hpp"

#include "platform/registry.hpp"
#include "rewards/item_unlocker.hpp"
#include "rewards/reward_popups.hpp"
#include "rewards/store_panel.hpp"

namespace scrub {
void registerRewardClasses() {
    Registry::add(ItemUnlocker::staticClass());
    Registry::add(WatchVideoPopup::staticClass());
    Registry::add(TryLaterVideoPopup::staticClass());
    Registry::add(CongratzPopup::staticClass());
    Registry::add(StorePanel::staticClass());
}
}  // namespace scrub
