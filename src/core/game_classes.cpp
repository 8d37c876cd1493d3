/*
 * Gathers the separate registration functions of the game's areas into one call, so that start-up
 * needs a single entry point; a new area joins by adding its function to the list.
 */
#include "core/game_classes.hpp"
#include "ads/service_classes.hpp"
#include "catalogue/catalogue_classes.hpp"
#include "cleaning/cleaning_classes.hpp"
#include "core/menus.hpp"
#include "core/spine_classes.hpp"
#include "finale/finale_classes.hpp"
#include "rewards/reward_classes.hpp"
#include "washing/washing_scene.hpp"

namespace scrub {
void registerGameClasses() {
    registerSpineClasses();
    registerServiceClasses();
    registerMenuClasses();
    registerCleaningClasses();
    registerWashingClasses();
    registerRewardClasses();
    registerCatalogueClasses();
    registerFinaleClasses();
}
}  // namespace scrub
