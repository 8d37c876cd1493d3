#include "app/game_classes.hpp"

#include "ads/ads_classes.hpp"
#include "ads/demo_ad_networks.hpp"
#include "catalogue/catalogue_classes.hpp"
#include "cleaning/cleaning_classes.hpp"
#include "consent/consent_classes.hpp"
#include "core/core_classes.hpp"
#include "core/managers.hpp"
#include "finale/finale_classes.hpp"
#include "menus/menu_classes.hpp"
#include "rewards/item_unlocker.hpp"
#include "rewards/reward_classes.hpp"
#include "washing/washing_scene.hpp"

namespace scrub {
// One call per folder; a folder's function registers that folder's classes and no others.
void registerGameClasses() {
    registerCoreClasses();
    registerCatalogueClasses();
    registerCleaningClasses();
    registerWashingClasses();
    registerFinaleClasses();
    registerRewardClasses();
    registerAdsClasses();
    registerConsentClasses();
    registerMenuClasses();
    // The one place that knows both: rewarded videos pay out through the reward holder.
    DemoVideoAdNetwork::reward = {[](World& w) {
                                      if (ItemUnlocker* holder = managers(w).unlocker()) holder->RewardUser();
                                  },
                                  [](World& w) -> Picture {
                                      ItemUnlocker* holder = managers(w).unlocker();
                                      return holder ? holder->itemToUnlockTexture : Picture{};
                                  }};
}
}  // namespace scrub
