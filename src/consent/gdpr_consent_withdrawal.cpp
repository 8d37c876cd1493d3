/*
 * Takes consent back behind the grown-up gate, then leaves by unwinding the navigation stack.
 * OnCross() closes only this popup and changes no consent.
 */
#include "consent/gdpr_consent_withdrawal.hpp"

#include "base/log.hpp"
#include "consent/consent.hpp"
#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"

namespace scrub {

namespace {
void bindGDPRConsentWithdrawal(ClassBuilder<GDPRConsentWithdrawal>& b) {
    b.field("tick", &GDPRConsentWithdrawal::tick);
    b.method("OnAgree", &GDPRConsentWithdrawal::OnAgree).method("OnCross", &GDPRConsentWithdrawal::OnCross);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(GDPRConsentWithdrawal, BasePanel, bindGDPRConsentWithdrawal)

void GDPRConsentWithdrawal::OnAgree() {
    GrownUpGate::Ask(*this, "OnAgree", [this] {
        // Must come before the return to the consent popup: GDPRConsent::Start() goes straight to
        // the main menu while Ads_Enabled() still holds.
        Consent::Withdraw(world());
        if (GameObject* t = tick.get()) t->SetActive(true);
        StartCoroutine(OnResumeGame());
    });
}

void GDPRConsentWithdrawal::OnCross() {
    if (GameNavigationController* nav = managers(world()).navigation()) nav->PopMenu();
    else Log::error("GDPRConsentWithdrawal: no GameNavigationController to close the popup");
}

Routine GDPRConsentWithdrawal::OnResumeGame() {
    co_await Seconds(1);
    // A single PopMenu() would only uncover the settings popup beneath; naming the state goes back
    // to the bottom panel.
    if (GameNavigationController* nav = managers(world()).navigation())
        nav->PopMenuToState(GameState::GDPRConsentPopup);
    else Log::error("GDPRConsentWithdrawal: no GameNavigationController to return to the consent popup");
}

}  // namespace scrub
