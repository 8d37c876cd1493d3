#pragma once
#include "base/routine.hpp"
#include "core/base_panel.hpp"

namespace scrub {

// The withdrawal popup, opened from the settings popup.
class GDPRConsentWithdrawal final : public BasePanel {
    SCRUB_COMPONENT(GDPRConsentWithdrawal)
public:
    // A popup: the settings popup and the screen beneath stay as they are.
    GDPRConsentWithdrawal() {
        state = GameState::GDPRConsentWithdrawalPopup;
        isPopup = true;
    }

    // Check mark, shown once the player has confirmed the withdrawal.
    ObjRef tick;

    void OnAgree();
    void OnCross();
    // Waits a second of game time, then returns to the consent popup.
    Routine OnResumeGame();
};

}  // namespace scrub
