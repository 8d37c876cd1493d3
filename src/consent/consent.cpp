#include "consent/consent.hpp"

#include "ads/advertisement_manager.hpp"
#include "consent/google_analytics.hpp"
#include "core/game_manager.hpp"

namespace scrub {

bool Consent::Given() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Ads_Enabled();
}

void Consent::Give() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->setAds_Enabled(true);
        gm->OnAnalyticsComponentEnable();
    }
}

void Consent::Withdraw() {
    // Saved before it is reported: a crash between the two then loses a report, never the
    // withdrawal. Reported before analytics goes off, or it would never be sent.
    GameManager* gm = GameManager::Instance();
    if (gm) gm->setAds_Enabled(false);
    GoogleAnalytics::LogEvent("GDPR", "GDPR WITHDRAWAL", "Agree", 0);
    if (AdvertisementManager* ads = AdvertisementManager::Instance()) ads->HideBannerAd();
    if (gm) gm->OnAnalyticsComponentDisable();
}

}  // namespace scrub
