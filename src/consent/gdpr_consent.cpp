/*
 * Carries the player from the consent question to the main menu. Both routes end in
 * pushMainMenu(): Start() takes it at once when ads are already enabled, while OnAgree() gets
 * there through the grown-up gate, Consent::Give() and a one-second coroutine.
 */
#include "consent/gdpr_consent.hpp"

#include "base/log.hpp"
#include "consent/consent.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"
#include "ui/tween.hpp"

namespace scrub {

namespace {

void bindGDPRConsent(ClassBuilder<GDPRConsent>& b) {
    b.field("tick", &GDPRConsent::tick).field("panelContainer", &GDPRConsent::panelContainer);
    b.method("OnAgree", &GDPRConsent::OnAgree);
}

void pushMainMenu(World& w) {
    if (GameNavigationController* nav = managers(w).navigation()) nav->PushPanel(GameState::MainMenu);
    else Log::error("GDPRConsent: no GameNavigationController to show the main menu");
}

}  // namespace

SCRUB_DEFINE_COMPONENT(GDPRConsent, BasePanel, bindGDPRConsent)

void GDPRConsent::Start() {
    GameManager* gm = managers(world()).game();
    if (gm && gm->Ads_Enabled()) {
        Log::info("Pushing Menu");
        // This route bypasses Consent::Give(), which otherwise switches analytics on, so it has to
        // be done here.
        gm->OnAnalyticsComponentEnable();
        pushMainMenu(world());
        return;
    }
    Log::info("GDPR Popup");
    GameObject* body = panelContainer.get();
    if (TweenScale* grow = body ? body->GetComponent<TweenScale>() : nullptr) grow->PlayForward();
    else Log::error("GDPRConsent: panelContainer has no TweenScale to grow the popup in");
}

void GDPRConsent::OnAgree() {
    // The press itself stores nothing: consent, check mark and coroutine all wait in the callback
    // given to the gate.
    GrownUpGate::Ask(*this, "OnAgree", [this] {
        Consent::Give(world());
        if (GameObject* t = tick.get()) t->SetActive(true);
        StartCoroutine(OnResumeGame());
    });
}

Routine GDPRConsent::OnResumeGame() {
    co_await Seconds(1);
    pushMainMenu(world());
}

}  // namespace scrub
