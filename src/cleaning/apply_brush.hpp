#pragma once
#include <vector>

#include "cleaning/contact_tool.hpp"

namespace scrub {

class ParticleEmitter;
class UITexture;

// The scrubbing brush. Sits on the brush head (the child of the dragged brush that carries the
// trigger); the dragged parent carries the drag, ToolController, the tilt (TweenRotation) and the
// fade (TweenAlpha), and the scene binds its press and release to OnParentPress and
// OnParentRelease. Held on "SoapBubbles", the touched bubbles grow while the cleaner's foam fades;
// grown full, the brush fades out and "EnablewashingItem" goes up to the washing scene once.
// The head named "BrushTextureToilet" is the toilet brush: its strokes do nothing until three
// bacteria have been knocked away.
class ApplyBrush : public Component {
    SCRUB_COMPONENT(ApplyBrush)
public:
    ObjRef guesture;
    Ref<ParticleEmitter> Particles1;
    // The cleaner's foam textures, one per fixture model (the toilet's: all its patches).
    std::vector<Ref<UITexture>> shampu;
    ObjRef progressBar;

    static constexpr float kStep = 0.003f;
    static constexpr float kFull = 0.999f;
    static constexpr const char* kTargetTag = "SoapBubbles";
    static constexpr const char* kToiletBrush = "BrushTextureToilet";

    void OnParentPress();
    void OnParentRelease();
    // Run 1 s after the bubbles are full.
    void DisAbleBrush();

    bool isPressed() const { return pressed; }

protected:
    void Start() override;
    // Every physics step of overlap counts, the first one included.
    void OnTriggerEnter(BoxCollider& other) override { contact(other); }
    void OnTriggerStay(BoxCollider& other) override { contact(other); }

private:
    void contact(BoxCollider& other);
    bool pressed = false;
    bool callNext = false;
    bool progressCheck = false;
    bool m_done = false;  // the bubbles were full once: the hint stays away from then on
    tool::SceneErrors m_errors;
};

// One cartoon bacterium. Knocked by the toilet brush (held or gliding back), it counts once in
// GameManager.becteriaNumber, jumps away twice and fades; the third one hit sets
// isBecteriaCOMPLETED. Its object carries a BoxCollider, a texture, two TweenPosition (the first
// and second jump), a TweenScale and a TweenAlpha.
class Becteria : public Component {
    SCRUB_COMPONENT(Becteria)
public:
    static constexpr std::int32_t kNeeded = 3;
    static constexpr double kJumpSeconds = 0.2;

    void ActiveSecondAnimation();
    void FadeOut();

protected:
    void OnTriggerEnter(BoxCollider& other) override;

private:
    tool::SceneErrors m_errors;
};

}  // namespace scrub
