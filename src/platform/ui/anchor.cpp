/*
 * Shifts an object by half the difference between the actual screen and the design screen, towards
 * its edge. m_shift remembers how much of the position is already shift, so layout adds just the
 * difference and other moves survive. Awake lays out once; OnEnable and Update do it again when
 * the screen's change count or the edge no longer matches what was recorded.
 */
#include "platform/ui/anchor.hpp"

#include "platform/render.hpp"
#include "platform/world.hpp"

namespace scrub {

const EnumInfo& EnumTraits<Anchor::Edge>::info() {
    static const EnumInfo e{"AnchorEdge",
                            {{"Center", 0}, {"Top", 1}, {"Bottom", 2}, {"Left", 3}, {"Right", 4}, {"TopLeft", 5},
                             {"TopRight", 6}, {"BottomLeft", 7}, {"BottomRight", 8}}};
    return e;
}

static void bindAnchor(ClassBuilder<Anchor>& b) { b.field("edge", &Anchor::edge).method("layout", &Anchor::layout); }
SCRUB_DEFINE_COMPONENT(Anchor, Component, bindAnchor)

Vec2 Anchor::shiftFor(Edge edge, int w, int h) {
    float sx = 0, sy = 0;
    switch (edge) {
        case Edge::Left: case Edge::TopLeft: case Edge::BottomLeft: sx = -1; break;
        case Edge::Right: case Edge::TopRight: case Edge::BottomRight: sx = 1; break;
        default: break;
    }
    switch (edge) {
        case Edge::Top: case Edge::TopLeft: case Edge::TopRight: sy = 1; break;
        case Edge::Bottom: case Edge::BottomLeft: case Edge::BottomRight: sy = -1; break;
        default: break;
    }
    // On a 1600x720 screen Right gives (160, 0), Left (-160, 0) and Center no shift.
    return {sx * float(w - kDesignWidth) / 2.f, sy * float(h - kDesignHeight) / 2.f};
}

void Anchor::layout() {
    World& w = world();
    // Recorded before the early return below, or stale() would stay true whenever the shift comes
    // out the same.
    m_screen = w.screenChanges();
    m_laidFor = edge;
    m_laidOut = true;
    Vec2 shift = shiftFor(edge, w.screenWidth(), w.screenHeight());
    if (shift.x == m_shift.x && shift.y == m_shift.y) return;
    // The shift is in world units; the position is in the parent's.
    Vec3 scale{1, 1, 1};
    if (GameObject* p = gameObject().parent()) scale = p->lossyScale();
    Vec3& pos = gameObject().localPosition;
    // Under a parent scaled by 2, a world shift of 160 moves the local position by 80. A zero
    // scale would divide by zero.
    if (scale.x != 0) pos.x += (shift.x - m_shift.x) / scale.x;
    if (scale.y != 0) pos.y += (shift.y - m_shift.y) / scale.y;
    m_shift = shift;
}

void Anchor::Awake() { layout(); }

bool Anchor::stale() const { return !m_laidOut || m_screen != world().screenChanges() || m_laidFor != edge; }

void Anchor::OnEnable() {
    if (stale()) layout();
}

void Anchor::Update() {
    if (stale()) layout();
}

}  // namespace scrub
