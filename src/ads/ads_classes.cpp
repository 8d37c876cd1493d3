#include "ads/ads_classes.hpp"

#include "ads/advertisement_manager.hpp"
#include "ads/basic_ad_network.hpp"
#include "ads/demo_ad_networks.hpp"
#include "base/settings.hpp"
#include "engine/registry.hpp"

namespace scrub {
void registerAdsClasses() {
    // The desktop stand-in for rewarded videos can be told it has none (--set demoVideoAd=notready).
    Settings::declareChoices("demoVideoAd", {"ready", "notready"});
    Registry::add(BasicAdNetwork::staticClass());
    Registry::add(DemoVideoAdNetwork::staticClass());
    Registry::add(DemoBannerAdNetwork::staticClass());
    Registry::add(AdvertisementManager::staticClass());
}
}  // namespace scrub
