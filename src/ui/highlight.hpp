#pragma once
#include "engine/registry.hpp"

namespace scrub {

class BoxCollider;
class TweenScale;

// A tap target's lit state, as a tray entry or the button to tap next shows it: its pulse, its
// touch target and its glow (a ring and a pointing hand) go on and off together. The scene names
// each part; any may be left out.
class UIHighlight final : public Component {
    SCRUB_COMPONENT(UIHighlight)
public:
    Ref<TweenScale> pulse;
    Ref<BoxCollider> target;
    ObjRef glow;

    // On: the pulse plays, the target takes presses, the glow shows. Off: the pulse stops at its
    // start size, so nothing stays swollen, the target takes none and the glow goes.
    void SetLit(bool on);
    // Only the glow goes, once the target is tapped and what it opened has its own hint.
    void HideGlow();
};

}  // namespace scrub
