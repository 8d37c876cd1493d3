#include "consent/consent.hpp"

#include "ads/advertisement_manager.hpp"
#include "consent/google_analytics.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"

namespace scrub {

bool Consent::Given(World& w) {
    GameManager* gm = managers(w).game();
    return gm && gm->Ads_Enabled();
}

void Consent::Give(World& w) {
    if (GameManager* gm = managers(w).game()) {
        gm->setAds_Enabled(true);
        gm->OnAnalyticsComponentEnable();
    }
}

void Consent::Withdraw(World& w) {
    // Saved before it is reported: a crash between the two then loses a report, never the
    // withdrawal. Reported before analytics goes off, or it would never be sent.
    GameManager* gm = managers(w).game();
    if (gm) gm->setAds_Enabled(false);
    GoogleAnalytics::LogEvent(w, "GDPR", "GDPR WITHDRAWAL", "Agree", 0);
    if (AdvertisementManager* ads = managers(w).ads()) ads->HideBannerAd();
    if (gm) gm->OnAnalyticsComponentDisable();
}

}  // namespace scrub
