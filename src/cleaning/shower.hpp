#pragma once
#include <vector>

#include "cleaning/contact_tool.hpp"

namespace scrub {

class ParticleEmitter;
class TweenScale;

// The rinsing shower. Sits on the spray end (the child of the dragged shower head that carries
// the trigger); its first child is the water stream. The dragged head carries the drag,
// ToolController and a TweenAlpha (played in reverse to fade the shower out), and the scene binds
// its press and release to ShowerPressed and ShowerReleased. Held on "SoapBubbles" it rinses them
// away together with every "Dirt" object, facing the water towards the middle of the screen.
class Shower : public Component {
    SCRUB_COMPONENT(Shower)
public:
    Ref<ParticleEmitter> showerParticles;
    ObjRef progressBar;
    ObjRef gesture;
    ObjRef nextButton;
    // The pulse of the shower's tool-tray entry.
    Ref<TweenScale> showerButton;

    static constexpr float kStep = 0.003f;
    static constexpr float kGone = 0.0001f;
    // Left of this local x the head is mirrored and sprays to the right.
    static constexpr float kFlipX = -143.f;
    static constexpr float kSprayVelocity = 0.5f;
    static constexpr const char* kTargetTag = "SoapBubbles";
    static constexpr const char* kToiletShower = "ToiletShower";

    void ShowerPressed();
    void ShowerReleased();
    // Run 1 s after the bubbles are gone.
    void DeActive();

    bool isPressed() const { return pressedChecker; }
    std::size_t dirtCount() const { return dirtObject.size(); }

protected:
    void Start() override;
    void OnTriggerEnter(BoxCollider& other) override { contact(other); }
    void OnTriggerStay(BoxCollider& other) override { contact(other); }

private:
    void contact(BoxCollider& other);
    bool pressedChecker = false;
    bool progressCheck = false;
    std::vector<ObjRef> dirtObject;
    tool::SceneErrors m_errors;
};

// The second kind of shower, as in the basin: rinses the soap lather ("soap") off while the dirt
// texture fades and water drops appear. Sits on a child of the dragged shower, like Shower.
class Shower1Script : public Component {
    SCRUB_COMPONENT(Shower1Script)
public:
    Ref<UITexture> dirt;
    Ref<UITexture> waterDrop;
    Ref<ParticleEmitter> showerParticles;
    ObjRef progressBar;
    ObjRef gesture;

    static constexpr float kStep = 0.004f;
    static constexpr float kDropStep = 0.005f;
    static constexpr float kGone = 0.0001f;
    static constexpr const char* kTargetTag = "soap";

    void ShowerPressed();
    void ShowerReleased();

    bool isPressed() const { return pressedChecker; }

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
