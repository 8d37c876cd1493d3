#pragma once
#include "cleaning/contact_tool.hpp"

namespace scrub {

// The cleaner bottle, dragged itself: held it tilts (its TweenRotation) and pours; over "Soap"
// it fills the shown foam of shampu. Full, the bottle fades (its TweenAlpha) and 1 s later hides
// and sends "EnablewashingItem" once.
class Shampu final : public FoamTool {
    SCRUB_COMPONENT(Shampu)
public:
    static constexpr float kStep = 0.003f;
    static constexpr float kFull = 0.999f;
    static constexpr const char* kTargetTag = "Soap";

    // Run 1 s after the foam is full.
    void DisAbleSoap() { hideAndReport(); }

protected:
    const Rule& rule() const override;
    const Foam& foam() const override;
};

}  // namespace scrub
