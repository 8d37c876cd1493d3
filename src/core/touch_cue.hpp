#pragma once
#include "ui/button.hpp"

namespace scrub {

// The answer to a touch the game does not take: a soft "no" and a small wiggle of the thing
// touched, so a child who cannot read learns that this is not the one, and no touch meets silence.
// On an object it answers presses on the object's switched-off collider (a thing out of turn) and
// on a switched-off button; switch the component off where a thing should stay silent.
class TouchCue final : public UIRefusedPress {
    SCRUB_COMPONENT(TouchCue)
public:
    // The soft "no" and the wiggle of o. A touch again while o still wiggles restarts the wiggle
    // but not the sound, so quick taps make no din.
    static void Refuse(GameObject& o);
    // The same for its own object, by name for the scene's events.
    void No();

    void OnRefusedPress() override { No(); }

protected:
    void OnPress(bool down) override;
};

// Whether a press that ended here was a drop: the dragged thing moved this far (virtual pixels)
// since the press, as the pointer's own drag threshold counts it.
bool movedSincePress(Vec3 pressedAt, Vec3 now);

}  // namespace scrub
