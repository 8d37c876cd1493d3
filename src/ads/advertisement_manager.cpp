/*
 * Picks which ad adapter to use for a placement and tracks the one banner network in use. Start
 * builds the working lists from the configured ones, so showing, hiding and adapter reports find
 * nothing before it has run. Adapters report back through SetInterstitialAdReady and
 * SetBannerAdFailed, which change the flags and the active network that later show and hide calls
 * read. Adapters are held by Ref and checked again after calls that may destroy them.
 */
#include "ads/advertisement_manager.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "engine/world.hpp"
#include "engine/world_services.hpp"

namespace scrub {

namespace {

void bindAdvertisementManager(ClassBuilder<AdvertisementManager>& b) {
    b.field("bannerAdPosition", &AdvertisementManager::bannerAdPosition)
        .field("androidBannerAds", &AdvertisementManager::androidBannerAds)
        .field("androidInterstitialAndVideoAds", &AdvertisementManager::androidInterstitialAndVideoAds)
        .field("iOSBannerAds", &AdvertisementManager::iOSBannerAds)
        .field("iOSInterstitialAndVideoAds", &AdvertisementManager::iOSInterstitialAndVideoAds)
        .field("windowsBannerAds", &AdvertisementManager::windowsBannerAds)
        .field("windowsInterstitialAndVideoAds", &AdvertisementManager::windowsInterstitialAndVideoAds);
    b.method("ShowAd", &AdvertisementManager::ShowAdByValue)
        .method("HideBannerAd", &AdvertisementManager::HideBannerAd)
        .method("ShowBannerAd", &AdvertisementManager::ShowBannerAd);
}

// Without a GameManager the answer is no, so no ad is shown.
bool consentGiven(World& w) {
    GameManager* gm = managers(w).game();
    return gm && gm->Ads_Enabled();
}

// A configured entry whose object has gone cannot be asked anything.
std::vector<Ref<BasicAdNetwork>> withoutMissing(const std::vector<Ref<BasicAdNetwork>>& list, const char* what) {
    // Keeps the configured order and logs the index in the configured list. SortByPriority
    // dereferences every entry, so empty ones have to be dropped before it runs.
    std::vector<Ref<BasicAdNetwork>> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]) out.push_back(list[i]);
        else Log::error(std::string("AdvertisementManager: ") + what + "[" + std::to_string(i) + "] has no adapter");
    }
    return out;
}

}  // namespace

SCRUB_DEFINE_COMPONENT(AdvertisementManager, Component, bindAdvertisementManager)

AdvertisementManager* Managers::ads() const { return m_world.slottedOrFound<AdvertisementManager>(); }

void AdvertisementManager::Awake() { world().fillSlot(this); }

void AdvertisementManager::Start() {
    bannerAds = withoutMissing(androidBannerAds, "androidBannerAds");
    interstitialAndVideoAds = withoutMissing(androidInterstitialAndVideoAds, "androidInterstitialAndVideoAds");
    SortByPriority(bannerAds);
    SortByPriority(interstitialAndVideoAds);

    // Only the first banner network is initialised here; the next ones get their turn in
    // SetBannerAdFailed, one failure at a time.
    if (!bannerAds.empty()) {
        bannerAds.front()->InitNetwork();
        // The adapter may have gone while initialising.
        if (BasicAdNetwork* first = bannerAds.front().get()) m_activeBannerAd = first->GetAdNetworkInfo();
    }
    // Copied: an adapter may report back into the list while it initialises.
    auto ads = interstitialAndVideoAds;
    for (auto& ad : ads)
        if (BasicAdNetwork* a = ad.get()) a->InitNetwork();
    listenToBackKey();
}

void AdvertisementManager::listenToBackKey() {
    GameNavigationController* nav = managers(world()).navigation();
    if (!nav) return;
    m_navigation = nav;
    // The handler holds a Ref rather than a bare this, so a call after the manager has gone does
    // nothing.
    m_backKeySubscription = nav->BackKeyPressed.add([self = Ref<AdvertisementManager>(this)](std::size_t states) {
        if (AdvertisementManager* m = self.get(); m && states == 2) m->HideBannerAd();
    });
}

void AdvertisementManager::OnDestroy() {
    // The navigation may be destroyed before this object, hence the check through the Ref before
    // unsubscribing.
    if (GameNavigationController* nav = m_navigation.get()) nav->BackKeyPressed.remove(m_backKeySubscription);
    setFirstSessionPlayed(true);
}

void AdvertisementManager::OnApplicationQuit() { setFirstSessionPlayed(true); }

void AdvertisementManager::SortByPriority(std::vector<Ref<BasicAdNetwork>>& list) {
    // Equal priorities keep their configured order: priorities 2, 1, 1 for A, B, C give B, C, A.
    // Every entry must be non-null.
    std::stable_sort(list.begin(), list.end(), [](const Ref<BasicAdNetwork>& a, const Ref<BasicAdNetwork>& b) {
        return a->configuration.adPriority < b->configuration.adPriority;
    });
}

bool AdvertisementManager::firstSessionPlayed() const {
    return PlayerPrefs(world()).GetInt(kFirstSessionPlayedKey, 0) != 0;
}

void AdvertisementManager::setFirstSessionPlayed(bool played) {
    PlayerPrefs(world()).SetInt(kFirstSessionPlayedKey, played ? 1 : 0);
}

void AdvertisementManager::ShowAdByValue(std::int32_t loop) {
    const EnumInfo& info = EnumTraits<eAdsLoop>::info();
    // The check comes before the cast: 4 passes as INCENTIVIZED, while 7 has no name and is logged
    // and dropped.
    if (!info.nameOf(loop)) {
        Log::error("AdvertisementManager: ShowAd with unknown placement " + std::to_string(loop));
        return;
    }
    ShowAd(static_cast<eAdsLoop>(loop));
}

void AdvertisementManager::ShowAd(eAdsLoop loop) {
    m_adsLoop = loop;
    ShowInterstitialOrVideo();
}

// Walks the adapters of the current placement in priority order. A video adapter is asked directly
// whether it is ready, any other goes by the flag set in SetInterstitialAdReady. The try-later
// popup opens only if a video adapter was asked and had nothing; a placement with no adapters ends
// silently.
void AdvertisementManager::ShowInterstitialOrVideo() {
    if (!consentGiven(world())) return;
    bool videoMissing = false;
    // Showing an ad may run game code that touches the lists; walk a copy.
    auto ads = interstitialAndVideoAds;
    for (auto& ref : ads) {
        BasicAdNetwork* ad = ref.get();
        if (!ad || ad->configuration.showAdAt != m_adsLoop) continue;
        if (ad->configuration.adCategory == eAdsCategory::VIDEO) {
            if (ad->isAdReady()) {
                ad->ShowAd();
                return;
            }
            // The walk goes on, since a later adapter for the same placement may still have an ad.
            videoMissing = true;
        } else if (ad->configuration.AdReady()) {
            ad->ShowAd();
            // One report pays for one showing; the adapter has to report again before it is picked
            // again.
            ad->configuration.setAdReady(false);
            break;
        }
    }
    if (!videoMissing) return;
    world().Broadcast("ToggleSurprizeBoxClicked");
    if (GameNavigationController* nav = managers(world()).navigation()) nav->PushPanel(GameState::TryLaterVideoPopup);
    else Log::error("AdvertisementManager: no GameNavigationController to show the try-later popup");
}

void AdvertisementManager::HideBannerAd() {
    for (auto& ref : bannerAds) {
        BasicAdNetwork* ad = ref.get();
        // The active banner is known by its network, not by its position, so the first adapter of
        // that network in the list is the one hidden.
        if (ad && ad->GetAdNetworkInfo() == m_activeBannerAd) {
            ad->HideAd();
            return;
        }
    }
}

void AdvertisementManager::ShowBannerAd() {
    // Checked before hiding, so a refused call leaves the banner as it was.
    if (!consentGiven(world())) return;
    HideBannerAd();
    for (auto& ref : bannerAds) {
        BasicAdNetwork* ad = ref.get();
        if (ad && ad->GetAdNetworkInfo() == m_activeBannerAd) {
            ad->ShowAd();
            return;
        }
    }
}

void AdvertisementManager::SetInterstitialAdReady(eAdsLoop loop, eAdsNetwork network) {
    for (auto& ref : interstitialAndVideoAds) {
        BasicAdNetwork* ad = ref.get();
        // Placement and network must both match, and only the first such adapter is marked; a
        // report that matches none is ignored.
        if (ad && ad->configuration.showAdAt == loop && ad->GetAdNetworkInfo() == network) {
            ad->configuration.setAdReady(true);
            return;
        }
    }
}

void AdvertisementManager::SetBannerAdFailed(eAdsLoop loop, eAdsNetwork network) {
    for (std::size_t i = 0; i < bannerAds.size(); ++i) {
        BasicAdNetwork* ad = bannerAds[i].get();
        if (!ad || ad->configuration.showAdAt != loop || ad->GetAdNetworkInfo() != network) continue;
        ad->configuration.setAdFailedToLoad(true);
        // With ADMOB then UNITY in the list, a failure of ADMOB initialises UNITY and makes it
        // active. When the last banner fails there is no successor, and the active network stays
        // as it is.
        if (i + 1 < bannerAds.size()) {
            Ref<BasicAdNetwork> next = bannerAds[i + 1];
            if (!next) return;
            next->InitNetwork();
            // Tested a second time because the adapter may go away during InitNetwork.
            if (next) m_activeBannerAd = next->GetAdNetworkInfo();
        }
        return;
    }
}

}  // namespace scrub
