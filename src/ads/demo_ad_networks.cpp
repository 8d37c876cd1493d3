#include "ads/demo_ad_networks.hpp"

#include <string>

#include "ads/advertisement_manager.hpp"
#include "base/locale.hpp"
#include "base/log.hpp"
#include "base/settings.hpp"
#include "core/managers.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/world.hpp"
#include "services/outbox.hpp"
#include "ui/anchor.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"

namespace scrub {

namespace {

void bindDemoVideoAdNetwork(ClassBuilder<DemoVideoAdNetwork>& b) {
    b.field("adNetwork", &DemoVideoAdNetwork::adNetwork).field("reportNotReady", &DemoVideoAdNetwork::reportNotReady);
}

void bindDemoBannerAdNetwork(ClassBuilder<DemoBannerAdNetwork>& b) {
    b.field("adNetwork", &DemoBannerAdNetwork::adNetwork).field("reportFailed", &DemoBannerAdNetwork::reportFailed);
}

// Overlays go under the UI camera like the panels, so they share its placement.
GameObject* overlayParent(World& w) {
    if (GameObject* cam = w.FindWithTag("Camera")) return cam;
    return &w.root();
}

GameObject* makeChild(World& w, const char* name, GameObject* parent, Vec3 at) {
    GameObject* o = w.createObject(name, parent);
    o->localPosition = at;
    return o;
}

// Destroying an object that goes anyway with an ancestor, or with the whole world, would only
// queue a pointer that the ancestor's destruction frees.
void destroyUnlessDoomed(GameObject* o) {
    if (!o || o->world().isShuttingDown()) return;
    for (GameObject* a = o; a; a = a->parent())
        if (a->destroyed()) return;
    o->world().Destroy(o);
}

constexpr std::int32_t kCardDepth = 1000;
constexpr std::int32_t kBannerDepth = 900;

// The size, colour and drawing depth of a widget of an overlay.
struct Look {
    float width, height;
    Color color;
    std::int32_t depth;
};

template <class Widget>
Widget* addWidget(GameObject* o, const Look& look) {
    auto* widget = o->AddComponent<Widget>();
    widget->width = look.width;
    widget->height = look.height;
    widget->color = look.color;
    widget->depth = look.depth;
    return widget;
}

}  // namespace

VideoReward DemoVideoAdNetwork::reward;

SCRUB_DEFINE_COMPONENT(DemoVideoAdNetwork, BasicAdNetwork, bindDemoVideoAdNetwork)
SCRUB_DEFINE_COMPONENT(DemoBannerAdNetwork, BasicAdNetwork, bindDemoBannerAdNetwork)

// --- video

void DemoVideoAdNetwork::InitNetwork() {
    if (configuration.adCategory != eAdsCategory::VIDEO) reportLoaded();
}

bool DemoVideoAdNetwork::isAdReady() {
    // The setting lets a player try the "no video right now" path without editing the scene.
    bool notReady = reportNotReady || Settings::get("demoVideoAd") == "notready";
    return !notReady && !m_card;
}

void DemoVideoAdNetwork::reportLoaded() {
    if (AdvertisementManager* m = managers(world()).ads())
        m->SetInterstitialAdReady(configuration.showAdAt, GetAdNetworkInfo());
}

void DemoVideoAdNetwork::ShowAd() {
    if (m_card) {
        Log::warning("DemoVideoAdNetwork: a video is already playing");
        return;
    }
    if (!isLive()) {
        Log::error("DemoVideoAdNetwork: '" + gameObject().name() + "' is switched off and cannot play a video");
        return;
    }
    buildCard();
    // A real network would fetch and show an advert here: it leaves the game as links do.
    World& w = world();
    if (Outbox* box = w.services.outbox) {
        const std::string* placement = EnumTraits<eAdsLoop>::info().nameOf(static_cast<int>(configuration.showAdAt));
        box->record("video", {{"placement", placement ? *placement : std::string("?")}}, w.time(),
                    w.services.wallClock());
    }
    StartCoroutine(PlayVideo());
}

Routine DemoVideoAdNetwork::PlayVideo() {
    for (int left = static_cast<int>(kVideoSeconds); left > 0; --left) {
        if (UILabel* label = m_countdown.get())
            label->text = fillIn(Texts::tr("Video ends in {seconds}"), {{"seconds", std::to_string(left)}});
        co_await Seconds(1);
    }
    removeCard();
    if (configuration.showAdAt == eAdsLoop::INCENTIVIZED) {
        if (reward.pay) reward.pay(world());
        // Surprise boxes answer the message by name; the holder does not, so it is paid once. A
        // box whose own timer hid it during the video still has the tap to honour.
        world().BroadcastToAll("RewardUser");
    }
    if (configuration.adCategory != eAdsCategory::VIDEO) reportLoaded();
}

void DemoVideoAdNetwork::buildCard() {
    World& w = world();
    GameObject* card = w.createObject("DemoVideoAd", overlayParent(w));
    card->setLayer(kOverlayLayer);
    m_card = card;

    GameObject* dim = makeChild(w, "Dim", card, {});
    auto* dimTex = addWidget<UITexture>(
        dim, {float(w.screenWidth()), float(w.screenHeight()), {0.04f, 0.05f, 0.12f, 0.9f}, kCardDepth});
    dimTex->mainTexture = Picture{"dim"};
    // Catches every tap so nothing underneath reacts while the video runs.
    auto* blocker = dim->AddComponent<BoxCollider>();
    blocker->size = {static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight()), 1};
    blocker->isTrigger = false;

    GameObject* pic = makeChild(w, "Picture", card, {0, 40, 0});
    auto* picTex = addWidget<UITexture>(pic, {320, 320, {}, kCardDepth + 1});
    picTex->mainTexture = unlockPicture();
    picTex->keepAspectRatio = UITexture::AspectRatio::BasedOnHeight;

    GameObject* text = makeChild(w, "Countdown", card, {0, -230, 0});
    auto* label = addWidget<UILabel>(text, {900, 110, {1, 1, 1, 1}, kCardDepth + 2});
    label->fontSize = 72;
    m_countdown = label;
}

Picture DemoVideoAdNetwork::unlockPicture() const {
    if (configuration.showAdAt == eAdsLoop::INCENTIVIZED && reward.picture)
        if (Picture waiting = reward.picture(world()); !waiting.name.empty()) return waiting;
    return Picture{"star"};
}

void DemoVideoAdNetwork::removeCard() {
    destroyUnlessDoomed(m_card.get());
    m_card = ObjRef();
    m_countdown = Ref<UILabel>();
}

void DemoVideoAdNetwork::OnDisable() { removeCard(); }

void DemoVideoAdNetwork::OnDestroy() { removeCard(); }

// --- banner

void DemoBannerAdNetwork::InitNetwork() {
    if (reportFailed) {
        if (AdvertisementManager* m = managers(world()).ads())
            m->SetBannerAdFailed(configuration.showAdAt, GetAdNetworkInfo());
        return;
    }
    if (!m_banner) buildBanner();
}

void DemoBannerAdNetwork::ShowAd() {
    if (reportFailed) return;
    if (!m_banner) buildBanner();
    m_banner->SetActive(true);
}

void DemoBannerAdNetwork::HideAd() {
    if (GameObject* b = m_banner.get()) b->SetActive(false);
}

void DemoBannerAdNetwork::buildBanner() {
    World& w = world();
    bool top = false;
    if (AdvertisementManager* m = managers(world()).ads()) top = m->bannerAdPosition == eBannerAdPosition::TOP;
    constexpr float kHeight = 90;
    float y = (float(kDesignHeight) - kHeight) / 2.f * (top ? 1 : -1);

    GameObject* strip = makeChild(w, "DemoBanner", overlayParent(w), {0, y, 0});
    // At the screen's edge at any shape, as a real banner is.
    strip->AddComponent<Anchor>()->edge = top ? Anchor::Edge::Top : Anchor::Edge::Bottom;
    // A real banner is a view of its own above the game's, popups included.
    strip->setLayer(kOverlayLayer);
    // Built switched off: nothing shows until the manager asks for the banner.
    strip->SetActive(false);
    auto* bg = addWidget<UITexture>(strip, {728, kHeight, {0.86f, 0.93f, 1.f, 1.f}, kBannerDepth});
    bg->mainTexture = Picture{"white"};

    GameObject* text = makeChild(w, "Text", strip, {});
    auto* label = addWidget<UILabel>(text, {700, 60, {0.15f, 0.2f, 0.35f, 1.f}, kBannerDepth + 1});
    label->text = translatable("Your ad here");
    label->fontSize = 36;
    m_banner = strip;
}

void DemoBannerAdNetwork::OnDestroy() { destroyUnlessDoomed(m_banner.get()); }

}  // namespace scrub
