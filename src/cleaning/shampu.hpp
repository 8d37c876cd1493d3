#pragma once
#include <vector>

#include "cleaning/contact_tool.hpp"

namespace scrub {

class ParticleEmitter;

// The cleaner bottle, dragged itself: held it tilts (its TweenRotation) and pours; over "Soap"
// it fills the foam texture of the chosen fixture. Full, the bottle fades (its TweenAlpha) and
// 1 s later hides and sends "EnablewashingItem" once.
class Shampu : public Component {
    SCRUB_COMPONENT(Shampu)
public:
    ObjRef guesture;
    Ref<ParticleEmitter> shampuParticles;
    // The foam textures, one per fixture model (the toilet's: all its patches).
    std::vector<Ref<UITexture>> shampu;
    ObjRef progressBar;

    static constexpr float kStep = 0.003f;
    static constexpr float kFull = 0.999f;
    static constexpr const char* kTargetTag = "Soap";

    // Run 1 s after the foam is full.
    void DisAbleSoap();

    bool isPressed() const { return pressed; }

    // The UI toolkit's press handler; public so a scene's own code can press the tool too.
    void OnPress(bool down) override;

protected:
    void Start() override;
    void OnTriggerEnter(BoxCollider& other) override { contact(other); }
    void OnTriggerStay(BoxCollider& other) override { contact(other); }

private:
    void contact(BoxCollider& other);
    bool pressed = false;
    bool callNext = false;
    bool progressCheck = false;
    bool m_done = false;  // the foam was full once: the hint stays away from then on
    tool::SceneErrors m_errors;
};

}  // namespace scrub
