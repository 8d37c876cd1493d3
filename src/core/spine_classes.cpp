/*
 * Adds five component classes to the registry through their staticClass() descriptors; a further
 * class for this group needs its own line here.
 */
#include "core/spine_classes.hpp"

#include "consent/analytics_client.hpp"
#include "consent/google_analytics.hpp"
#include "core/base_panel.hpp"
#include "core/game_manager.hpp"
#include "core/navigation.hpp"

namespace scrub {
void registerSpineClasses() {
    Registry::add(GameManager::staticClass());
    Registry::add(GameNavigationController::staticClass());
    Registry::add(BasePanel::staticClass());
    Registry::add(AnalyticsClient::staticClass());
    Registry::add(GoogleAnalytics::staticClass());
}
}  // namespace scrub
