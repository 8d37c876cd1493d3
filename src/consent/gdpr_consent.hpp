#pragma once
#include "base/routine.hpp"
#include "core/base_panel.hpp"

namespace scrub {

// The consent popup, the bottom panel of the game. A returning player with stored consent goes
// straight on to the main menu; everyone else sees the popup grow in and agrees.
class GDPRConsent final : public BasePanel {
    SCRUB_COMPONENT(GDPRConsent)
public:
    GDPRConsent() { state = GameState::GDPRConsentPopup; }

    // Check mark, shown once the player has agreed.
    ObjRef tick;
    // The popup body; its TweenScale grows it in.
    ObjRef panelContainer;

    void OnAgree();
    // Waits a second of game time, then goes on to the main menu.
    Routine OnResumeGame();

protected:
    // First frame of each showing: skip the popup or grow it in.
    void Start() override;
};

}  // namespace scrub
