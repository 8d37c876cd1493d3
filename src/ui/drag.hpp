#pragma once
#include "engine/registry.hpp"

namespace scrub {

// Moves its object with the pointer while enabled. The object keeps its offset from the finger,
// so it never jumps on press.
class UIDragObject final : public Component {
    SCRUB_COMPONENT(UIDragObject)
public:
    enum class DragEffect { None, Momentum, MomentumAndSpring };
    // The object moved; its own object when unset.
    ObjRef target;
    DragEffect dragEffect = DragEffect::None;
    // Keeps the dragged object on the virtual screen.
    bool restrictToScreen = true;
    float momentumAmount = 35;
    bool dragging() const { return m_pressed; }

protected:
    void OnPress(bool down) override;
    void OnDrag(Vec2 delta) override;
    void Update() override;
    void OnDisable() override;

private:
    GameObject* moved() const;
    void clampToScreen(GameObject& o);
    bool m_pressed = false;
    Vec2 m_momentum;  // world units a second, carried after release
    Vec2 m_frameDelta;  // drag movement since the last frame, for the finger's speed
    Vec3 m_springFrom;
};

template <>
struct EnumTraits<UIDragObject::DragEffect> {
    static const EnumInfo& info();
};

}  // namespace scrub
