#include "app/game_classes.hpp"

#include "ads/ads_classes.hpp"
#include "catalogue/catalogue_classes.hpp"
#include "cleaning/cleaning_classes.hpp"
#include "consent/consent_classes.hpp"
#include "core/core_classes.hpp"
#include "finale/finale_classes.hpp"
#include "menus/menu_classes.hpp"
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
}
}  // namespace scrub
