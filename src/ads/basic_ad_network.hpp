#pragma once
#include "ads/ad_network_configuration.hpp"
#include "engine/registry.hpp"

namespace scrub {

// Base of every ad-network adapter. Its operations do nothing; an adapter overrides them and
// reports loads and failures back to the AdvertisementManager.
class BasicAdNetwork : public Component {
    SCRUB_COMPONENT(BasicAdNetwork)
public:
    AdNetworkConfiguration configuration;

    // Sets the network up and starts loading ads.
    virtual void InitNetwork() {}
    // Shows the ad at once.
    virtual void ShowAd() {}
    // Hides the banner.
    virtual void HideAd() {}
    // Asked of video adapters at the moment of a request.
    virtual bool isAdReady() { return false; }
    virtual eAdsNetwork GetAdNetworkInfo() { return eAdsNetwork::DEFAULT; }

    // Scene setters for the configuration record, which is flat in scene files.
    void setShowAdAt(eAdsLoop v) { configuration.showAdAt = v; }
    void setAdCategory(eAdsCategory v) { configuration.adCategory = v; }
    void setAdType(eAdsType v) { configuration.adType = v; }
    void setAdPriority(std::int32_t v) { configuration.adPriority = v; }
};

}  // namespace scrub
