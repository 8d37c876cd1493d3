#pragma once
#include <vector>

#include "cleaning/contact_tool.hpp"

namespace scrub {

class ParticleEmitter;

// The bar of soap, dragged itself: rubbed on "soap" it works up the lather there, and when the
// lather is full it hides and sends "EnablewashingItem" up to the washing scene.
class Soap : public Component {
    SCRUB_COMPONENT(Soap)
public:
    Ref<ParticleEmitter> soapParticles;
    ObjRef soapGesture;
    ObjRef progressBar;

    static constexpr float kStep = 0.005f;
    static constexpr float kFull = 0.999f;
    static constexpr const char* kTargetTag = "soap";

    bool isPressed() const { return pressedChecker; }

    // The UI toolkit's press handler; public so a scene's own code can press the tool too.
    void OnPress(bool down) override;

protected:
    void Start() override;
    void OnTriggerEnter(BoxCollider& other) override { contact(other); }
    void OnTriggerStay(BoxCollider& other) override { contact(other); }

private:
    void contact(BoxCollider& other);
    bool pressedChecker = false;
    bool progressCheck = false;
    tool::SceneErrors m_errors;
};

}  // namespace scrub
