#pragma once
#include "cleaning/contact_tool.hpp"

namespace scrub {

class TweenPosition;

// The scrubbing brush. Sits on the brush head (the child of the dragged brush that carries the
// trigger); the dragged parent carries the drag, ToolController, the tilt (TweenRotation) and the
// fade (TweenAlpha), and the scene binds its press and release to OnParentPress and
// OnParentRelease. Held on "SoapBubbles", the touched bubbles grow while the shown foam of shampu
// fades; grown full, the brush fades out and "EnablewashingItem" goes up to the washing scene once.
// The toilet brush (knocksBacteria) knocks the bacteria away, and its strokes do nothing until
// three of them have gone.
class ApplyBrush final : public FoamTool {
    SCRUB_COMPONENT(ApplyBrush)
public:
    static constexpr float kStep = 0.003f;
    static constexpr float kFull = 0.999f;
    static constexpr const char* kTargetTag = "SoapBubbles";

    bool knocksBacteria = false;

    void OnParentPress() { press(true); }
    void OnParentRelease() { press(false); }
    // A press on the head's own collider is not the brush's: the parent's come through the two above.
    void OnPress(bool /*down*/) override {}
    // Run 1 s after the bubbles are full.
    void DisAbleBrush() { hideAndReport(); }

protected:
    const Rule& rule() const override;
    const Foam& foam() const override;
    GameObject& dragged() override;
    bool beforeTouched(GameObject& touched) override;
};

// One cartoon bacterium. Knocked by the toilet brush's head (held or gliding back), it counts once in
// GameManager.becteriaNumber, jumps away twice and fades; the third one hit sets
// isBecteriaCOMPLETED. Its object carries a BoxCollider, a texture, the two jumps, a TweenScale
// and a TweenAlpha.
class Becteria final : public Component {
    SCRUB_COMPONENT(Becteria)
public:
    static constexpr std::int32_t kNeeded = 3;
    static constexpr double kJumpSeconds = 0.2;

    Ref<TweenPosition> firstJump, secondJump;

    void ActiveSecondAnimation();
    void FadeOut();

protected:
    void OnTriggerEnter(BoxCollider& other) override;

private:
    tool::SceneErrors m_errors;
};

}  // namespace scrub
