/*
 * Fits objects to the actual screen size. ScreenLayout decides when: Awake always lays out, while
 * OnEnable and Update do so only if stale() finds a changed screen or setting. Anchor and RoomFit
 * decide how, each remembering the shift or scale it has already applied and adding only the
 * difference, so repeated layouts do not pile up and movement from elsewhere survives.
 */
#include "ui/anchor.hpp"

#include <algorithm>

#include "engine/render.hpp"
#include "engine/world.hpp"

namespace scrub {

const EnumInfo& EnumTraits<Anchor::Edge>::info() {
    // The numbers follow the order in which Anchor::Edge declares its values, so a reordering
    // there has to be repeated here.
    static const EnumInfo e{"AnchorEdge",
                            {{"Center", 0},
                             {"Top", 1},
                             {"Bottom", 2},
                             {"Left", 3},
                             {"Right", 4},
                             {"TopLeft", 5},
                             {"TopRight", 6},
                             {"BottomLeft", 7},
                             {"BottomRight", 8}}};
    return e;
}

void ScreenLayout::layout() {
    const World& w = world();
    m_screen = w.screenChanges();
    m_laidOut = true;
    layoutFor(w);
}

void ScreenLayout::moveBy(Vec2 shift) {
    Vec3 scale{1, 1, 1};
    if (GameObject* p = gameObject().parent()) scale = p->lossyScale();
    Vec3& pos = gameObject().localPosition;
    // Dividing by the parent's overall scale turns world units into local ones: a shift of 160
    // under a parent scaled by 2 moves the position by 80. An axis scaled to 0 is left alone, as
    // it cannot be divided by.
    if (scale.x != 0) pos.x += shift.x / scale.x;
    if (scale.y != 0) pos.y += shift.y / scale.y;
}

bool ScreenLayout::stale() const { return !m_laidOut || m_screen != world().screenChanges() || settingsChanged(); }

void ScreenLayout::Awake() { layout(); }

void ScreenLayout::OnEnable() {
    if (stale()) layout();
}

void ScreenLayout::Update() {
    if (stale()) layout();
}

static void bindAnchor(ClassBuilder<Anchor>& b) { b.field("edge", &Anchor::edge).method("layout", &Anchor::layout); }
SCRUB_DEFINE_COMPONENT(Anchor, Component, bindAnchor)

Vec2 Anchor::shiftFor(Edge edge, int w, int h) {
    float sx = 0, sy = 0;
    switch (edge) {
        case Edge::Left:
        case Edge::TopLeft:
        case Edge::BottomLeft: sx = -1; break;
        case Edge::Right:
        case Edge::TopRight:
        case Edge::BottomRight: sx = 1; break;
        default: break;
    }
    switch (edge) {
        case Edge::Top:
        case Edge::TopLeft:
        case Edge::TopRight: sy = 1; break;
        case Edge::Bottom:
        case Edge::BottomLeft:
        case Edge::BottomRight: sy = -1; break;
        default: break;
    }
    // Half the extra size, because the screen grows equally on both sides of its centre. On
    // 1280x960 Top gives (0, 120) and BottomLeft gives (0, -120), as the width has not changed.
    return {sx * float(w - kDesignWidth) / 2.f, sy * float(h - kDesignHeight) / 2.f};
}

void Anchor::layoutFor(const World& w) {
    // Noted before the early return; otherwise a change of edge that needs no movement would leave
    // the layout stale in every frame.
    m_laidFor = edge;
    Vec2 shift = shiftFor(edge, w.screenWidth(), w.screenHeight());
    if (shift.x == m_shift.x && shift.y == m_shift.y) return;
    // If the screen goes from 960 to 840 high, a Top anchor's shift falls from 120 to 60 and the
    // object moves by -60.
    moveBy({shift.x - m_shift.x, shift.y - m_shift.y});
    m_shift = shift;
}

static void bindRoomFit(ClassBuilder<RoomFit>& b) {
    b.field("tallScale", &RoomFit::tallScale).field("tallShift", &RoomFit::tallShift).method("layout", &RoomFit::layout);
}
SCRUB_DEFINE_COMPONENT(RoomFit, Component, bindRoomFit)

float RoomFit::tallness(int h) {
    // A height of 840 gives 0.5; the clamp holds anything under the design height at 0 and
    // anything over the tallest at 1.
    return std::clamp(float(h - kDesignHeight) / float(kTallestScreen - kDesignHeight), 0.f, 1.f);
}

void RoomFit::layoutFor(const World& w) {
    m_laidScale = tallScale;
    m_laidShift = tallShift;
    const float t = tallness(w.screenHeight());
    const float scale = 1 + (tallScale - 1) * t;
    const Vec3 shift = tallShift * t;
    GameObject& o = gameObject();
    if (scale > 0 && m_scale > 0 && scale != m_scale) {
        // Multiplying by the ratio keeps scaling done by others. With tallScale 1.2, going from
        // 960 to 840 high takes the growth from 1.2 to 1.1, a factor of about 0.92. A scale of 0
        // or less is not applied, because no later ratio could undo it.
        const float f = scale / m_scale;
        o.localScale = {o.localScale.x * f, o.localScale.y * f, o.localScale.z};
        m_scale = scale;
    }
    // Only x and y count, since moveBy leaves depth alone.
    if (shift.x != m_shift.x || shift.y != m_shift.y) {
        moveBy({shift.x - m_shift.x, shift.y - m_shift.y});
        m_shift = shift;
    }
}

}  // namespace scrub
