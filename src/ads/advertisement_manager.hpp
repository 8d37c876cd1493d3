#pragma once
#include <string>
#include <vector>

#include "ads/ad_enumerations.hpp"
#include "ads/basic_ad_network.hpp"
#include "core/navigation.hpp"
#include "engine/registry.hpp"

namespace scrub {

// The game's ad mediation: tries the adapters configured for a placement in priority order and
// shows the first ready one; keeps one banner network active. Every ad needs the player's consent.
class AdvertisementManager final : public Component {
    SCRUB_COMPONENT(AdvertisementManager)
public:
    static constexpr const char* kFirstSessionPlayedKey = "FirstSessionPlayed";

    eBannerAdPosition bannerAdPosition = eBannerAdPosition::TOP;
    std::vector<Ref<BasicAdNetwork>> androidBannerAds;
    std::vector<Ref<BasicAdNetwork>> androidInterstitialAndVideoAds;
    std::vector<Ref<BasicAdNetwork>> iOSBannerAds;
    std::vector<Ref<BasicAdNetwork>> iOSInterstitialAndVideoAds;
    std::vector<Ref<BasicAdNetwork>> windowsBannerAds;
    std::vector<Ref<BasicAdNetwork>> windowsInterstitialAndVideoAds;
    // The active lists, taken from the Android ones and sorted on the first frame.
    std::vector<Ref<BasicAdNetwork>> bannerAds;
    std::vector<Ref<BasicAdNetwork>> interstitialAndVideoAds;

    eAdsLoop adsLoop() const { return m_adsLoop; }
    void setAdsLoop(eAdsLoop loop) { m_adsLoop = loop; }
    eAdsNetwork activeBannerAd() const { return m_activeBannerAd; }
    void setActiveBannerAd(eAdsNetwork network) { m_activeBannerAd = network; }

    // Persisted under "FirstSessionPlayed".
    bool firstSessionPlayed() const;
    void setFirstSessionPlayed(bool played);

    void ShowAd(eAdsLoop loop);
    // ShowAd as scene events call it, with the placement's number; an unknown number is refused.
    void ShowAdByValue(std::int32_t loop);
    void HideBannerAd();
    void ShowBannerAd();

    // Adapter reports.
    void SetInterstitialAdReady(eAdsLoop loop, eAdsNetwork network);
    void SetBannerAdFailed(eAdsLoop loop, eAdsNetwork network);

    static std::string GetAdNetworkName(eAdsNetwork network) { return scrub::GetAdNetworkName(network); }
    static std::string GetAdTypeName(eAdsType type) { return scrub::GetAdTypeName(type); }
    static std::string GetAdsLoopName(eAdsLoop loop) { return scrub::GetAdsLoopName(loop); }

    // Stable sort by adPriority, lowest first.
    static void SortByPriority(std::vector<Ref<BasicAdNetwork>>& list);

protected:
    // When created: registers itself as the instance.
    void Awake() override;
    // First frame: takes the Android lists, sorts them and initialises the networks, and listens
    // to the navigation's back key.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void ShowInterstitialOrVideo();

    // The back key with two states on the stack returns to the bottom one: the banner goes.
    void listenToBackKey();

    Ref<GameNavigationController> m_navigation;
    int m_backKeySubscription = 0;
    eAdsLoop m_adsLoop = eAdsLoop::DEFAULT;
    eAdsNetwork m_activeBannerAd = eAdsNetwork::DEFAULT;
};

}  // namespace scrub
