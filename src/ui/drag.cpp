/*
 * Moves an object by the pointer's movement while it is held and, depending on the drag effect,
 * lets it glide or spring back afterwards. OnDrag moves the object at once and also sums the
 * movement in m_frameDelta; Update turns that sum into a smoothed speed once a frame. The release
 * keeps a share of that speed in m_momentum, which later Updates use up. OnDisable drops the press
 * and the glide together.
 */
#include "ui/drag.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render.hpp"
#include "engine/world.hpp"

namespace scrub {

namespace {
// How fast a glide after release dies down and how stiffly the spring pulls back, per second.
constexpr float kMomentumDecay = 9;
constexpr float kSpringStrength = 13;
float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

const EnumInfo& EnumTraits<UIDragObject::DragEffect>::info() {
    // The numbers have to match the order of the enumerators in DragEffect.
    static const EnumInfo e{"DragEffect", {{"None", 0}, {"Momentum", 1}, {"MomentumAndSpring", 2}}};
    return e;
}

static void bindUIDragObject(ClassBuilder<UIDragObject>& b) {
    b.field("target", &UIDragObject::target)
        .field("dragEffect", &UIDragObject::dragEffect)
        .field("restrictToScreen", &UIDragObject::restrictToScreen)
        .field("momentumAmount", &UIDragObject::momentumAmount);
}
SCRUB_DEFINE_COMPONENT(UIDragObject, Component, bindUIDragObject)

GameObject* UIDragObject::moved() const {
    GameObject* t = target.get();
    return t ? t : &gameObject();
}

namespace {
Vec3 onScreen(const GameObject& o, Vec3 p) {
    float halfW = o.world().screenWidth() / 2.f, halfH = o.world().screenHeight() / 2.f;
    // The world origin is the middle of the screen, so a width of 720 allows x from -360 to 360.
    // Only the position is limited, not the object's outline.
    return {std::clamp(p.x, -halfW, halfW), std::clamp(p.y, -halfH, halfH), p.z};
}
}  // namespace

void UIDragObject::clampToScreen(GameObject& o) {
    Vec3 p = o.position();
    Vec3 c = onScreen(o, p);
    if (!(c == p)) o.setPosition(c);
}

void UIDragObject::OnPress(bool down) {
    if (down) {
        if (!enabled()) return;
        m_pressed = true;
        m_momentum = {};
        m_frameDelta = {};
    } else {
        m_pressed = false;
        // Otherwise only a percentage of the finger's speed survives: with momentumAmount at 35, a
        // speed of 1000 glides off at 350.
        if (dragEffect == DragEffect::None) m_momentum = {};
        else m_momentum = m_momentum * (momentumAmount / 100.f);
    }
}

void UIDragObject::OnDrag(Vec2 delta) {
    if (!m_pressed || !enabled()) return;
    GameObject* o = moved();
    Vec3 p = o->position();
    o->setPosition({p.x + delta.x, p.y + delta.y, p.z});
    // With a spring the object may be pulled past the edge; it comes back when let go.
    if (restrictToScreen && dragEffect != DragEffect::MomentumAndSpring) clampToScreen(*o);
    m_frameDelta = m_frameDelta + delta;
}

void UIDragObject::Update() {
    float dt = static_cast<float>(world().unscaledDeltaTime());
    if (dt <= 0) return;
    if (m_pressed) {
        // The finger's speed, smoothed over a few frames; it becomes the glide on release.
        Vec2 v = m_frameDelta * (1 / dt);
        // Half the gap is closed each frame: a steady 600 from rest reads 300, 450, then 525.
        m_momentum = m_momentum + (v - m_momentum) * 0.5f;
        m_frameDelta = {};
        return;
    }
    if (dragEffect == DragEffect::None) return;
    GameObject* o = moved();
    if (length(m_momentum) > 1) {
        Vec3 p = o->position();
        o->setPosition({p.x + m_momentum.x * dt, p.y + m_momentum.y * dt, p.z});
        // The exponential makes the slowdown independent of the frame rate; at 60 frames a second
        // each frame keeps about 86 percent of the speed.
        m_momentum = m_momentum * std::exp(-kMomentumDecay * dt);
        if (restrictToScreen && dragEffect == DragEffect::Momentum) clampToScreen(*o);
    } else {
        m_momentum = {};
    }
    if (restrictToScreen && dragEffect == DragEffect::MomentumAndSpring) {
        Vec3 p = o->position();
        m_springFrom = onScreen(*o, p);
        if (!(m_springFrom == p)) {
            // Covers about a fifth of the remaining way per frame at 60 frames a second, and the
            // same distance per second at other rates.
            float k = 1 - std::exp(-kSpringStrength * dt);
            Vec3 n = p + (m_springFrom - p) * k;
            // The exponential pull alone only creeps closer, so the last half unit is jumped.
            if (std::fabs(n.x - m_springFrom.x) < 0.5f && std::fabs(n.y - m_springFrom.y) < 0.5f) n = m_springFrom;
            o->setPosition(n);
        }
    }
}

void UIDragObject::OnDisable() {
    m_pressed = false;
    m_momentum = {};
    m_frameDelta = {};
}

}  // namespace scrub
