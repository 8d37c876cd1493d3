/*
 * Makes the sound, ad and consent components known to the Registry and declares the values the
 * demo video setting may take.
 */
#include "ads/service_classes.hpp"

#include "ads/advertisement_manager.hpp"
#include "ads/basic_ad_network.hpp"
#include "ads/demo_ad_networks.hpp"
#include "consent/gdpr_consent.hpp"
#include "consent/gdpr_consent_withdrawal.hpp"
#include "core/sound_manager.hpp"
#include "platform/registry.hpp"
#include "platform/settings.hpp"

namespace scrub {

void registerServiceClasses() {
    // DemoVideoAdNetwork::isAdReady compares with "notready" exactly, so the spelling must match
    // there.
    Settings::declareChoices("demoVideoAd", {"ready", "notready"});
    // Add each class once: a repeated name lands in Registry::failures().
    Registry::add(SoundManager::staticClass());
    Registry::add(BasicAdNetwork::staticClass());
    Registry::add(DemoVideoAdNetwork::staticClass());
    Registry::add(DemoBannerAdNetwork::staticClass());
    Registry::add(AdvertisementManager::staticClass());
    Registry::add(GDPRConsent::staticClass());
    Registry::add(GDPRConsentWithdrawal::staticClass());
}

}  // namespace scrub
