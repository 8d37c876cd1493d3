#pragma once
#include <cstdint>

#include "ads/ad_enumerations.hpp"

namespace scrub {

// How one adapter is used: its placement, category, kind and trial order.
struct AdNetworkConfiguration {
    eAdsLoop showAdAt = eAdsLoop::DEFAULT;
    eAdsCategory adCategory = eAdsCategory::MONETIZATION;
    eAdsType adType = eAdsType::BANNER;
    std::int32_t adPriority = 0;

    // A loaded interstitial was reported and not shown yet.
    bool AdReady() const { return m_adReady; }
    void setAdReady(bool on) { m_adReady = on; }
    // The banner reported a failed load.
    bool AdFailedToLoad() const { return m_adFailedToLoad; }
    void setAdFailedToLoad(bool on) { m_adFailedToLoad = on; }

private:
    bool m_adReady = false;
    bool m_adFailedToLoad = false;
};

}  // namespace scrub
