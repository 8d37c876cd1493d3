#pragma once
#include <vector>

#include "cleaning/contact_tool.hpp"

namespace scrub {

class ParticleEmitter;

// The towel, dragged itself: rubbed on "waterDrops" it dries them; when they are gone it hides and
// sends "EnablewashingItem". Its bar moves slower than the drops go, and plays no part in the end.
class Towel : public Component {
    SCRUB_COMPONENT(Towel)
public:
    ObjRef towelGesture;
    ObjRef progressBar;

    static constexpr float kStep = 0.01f;
    static constexpr float kBarStep = 0.0045f;
    static constexpr float kDry = 0.001f;
    static constexpr const char* kTargetTag = "waterDrops";

    bool isPressed() const { return pressedChecker; }

    // The UI toolkit's press handler; public so a scene's own code can press the tool too.
    void OnPress(bool down) override;

protected:
    void OnTriggerEnter(BoxCollider& other) override { contact(other); }
    void OnTriggerStay(BoxCollider& other) override { contact(other); }

private:
    void contact(BoxCollider& other);
    bool pressedChecker = false;
    bool progressCheck = false;
    tool::SceneErrors m_errors;
};

}  // namespace scrub
