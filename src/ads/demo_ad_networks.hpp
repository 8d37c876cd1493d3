#pragma once
#include <functional>

#include "ads/basic_ad_network.hpp"
#include "base/routine.hpp"

namespace scrub {

class UILabel;

// What a rewarded video pays out through and the picture its card shows: the reward holder's
// (ItemUnlocker, src/rewards), handed in from above so the adapters need not know it. Unset, a
// video only sends the "RewardUser" message and shows a star.
struct VideoReward {
    std::function<void(World&)> pay;
    std::function<Picture(World&)> picture;  // an empty name: nothing waits to be opened
};

// Desktop stand-in for a video or interstitial network: shows a full-screen countdown card in
// the game itself and, for the INCENTIVIZED placement, pays out through the VideoReward (and a
// "RewardUser" message for surprise boxes) when the card has run to its end.
class DemoVideoAdNetwork final : public BasicAdNetwork {
    SCRUB_COMPONENT(DemoVideoAdNetwork)
public:
    static constexpr double kVideoSeconds = 3;
    static VideoReward reward;

    eAdsNetwork adNetwork = eAdsNetwork::DEFAULT;
    // Answers that no video is ready, so the try-later path can be played.
    bool reportNotReady = false;

    void InitNetwork() override;
    void ShowAd() override;
    bool isAdReady() override;
    eAdsNetwork GetAdNetworkInfo() override { return adNetwork; }

    // The card while it is up, for tests and scripts.
    GameObject* card() const { return m_card.get(); }

protected:
    // A stopped countdown must not leave the card blocking the screen.
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine PlayVideo();
    void buildCard();
    void removeCard();
    void reportLoaded();
    // For a rewarded video the waiting item's picture when the reward holder has one, else a star.
    Picture unlockPicture() const;

    ObjRef m_card;
    Ref<UILabel> m_countdown;
};

// Desktop stand-in for a banner network: a strip with "Your ad here" that ShowAd and HideAd
// switch on and off, at the top or bottom as the AdvertisementManager's bannerAdPosition says.
class DemoBannerAdNetwork final : public BasicAdNetwork {
    SCRUB_COMPONENT(DemoBannerAdNetwork)
public:
    eAdsNetwork adNetwork = eAdsNetwork::DEFAULT;
    // Reports a failed load on InitNetwork, so the banner fall-back can be played.
    bool reportFailed = false;

    void InitNetwork() override;
    void ShowAd() override;
    void HideAd() override;
    eAdsNetwork GetAdNetworkInfo() override { return adNetwork; }

    GameObject* banner() const { return m_banner.get(); }

protected:
    void OnDestroy() override;

private:
    void buildBanner();

    ObjRef m_banner;
};

}  // namespace scrub
