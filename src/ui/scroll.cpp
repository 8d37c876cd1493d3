/*
 * Scrolls a list of child objects along one axis, brings those that leave one end back at the
 * other when wrapping is on, and works out the screen rectangle a clip cuts to. A drag arrives at
 * UIDragScrollView, which hands the part along the list's axis to the UIWrapContent it points at;
 * that one shifts the children and then wraps them. No scroll offset is stored: the children's own
 * positions are the whole state.
 */
#include "ui/scroll.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/ui_system.hpp"

namespace scrub {

static void bindUIWrapContent(ClassBuilder<UIWrapContent>& b) {
    b.field("itemSize", &UIWrapContent::itemSize)
        .field("horizontal", &UIWrapContent::horizontal)
        .field("viewExtent", &UIWrapContent::viewExtent)
        .field("wrap", &UIWrapContent::wrap)
        .method("WrapContent", &UIWrapContent::WrapContent)
        .method("SortBasedOnScrollMovement", &UIWrapContent::SortBasedOnScrollMovement);
}
SCRUB_DEFINE_COMPONENT(UIWrapContent, Component, bindUIWrapContent)

// Vertical lists run downwards, as the eye reads them.
float UIWrapContent::axisOf(const GameObject& c) const { return horizontal ? c.localPosition.x : -c.localPosition.y; }

void UIWrapContent::setAxis(GameObject& c, float v) const {
    if (horizontal) c.localPosition.x = v;
    else c.localPosition.y = -v;
}

// Only the order of the children's first positions counts; their spacing is set anew.
void UIWrapContent::Start() { SortBasedOnScrollMovement(); }

void UIWrapContent::SortBasedOnScrollMovement() {
    const auto& kids = gameObject().children();
    std::vector<GameObject*> order;
    order.reserve(kids.size());
    for (auto& k : kids) order.push_back(k.get());
    // Stable, so children at the same place keep their hierarchy order.
    std::stable_sort(order.begin(), order.end(),
                     [this](const GameObject* a, const GameObject* b) { return axisOf(*a) < axisOf(*b); });
    // Five children 200 apart get 0 to 800; with wrapping on and an extent of 500, the last two
    // then go to -400 and -200.
    for (std::size_t i = 0; i < order.size(); ++i) setAxis(*order[i], float(i) * itemSize);
    if (wrap) wrapChildren();
}

void UIWrapContent::WrapContent() {
    // Stays on, so later scrolls wrap too.
    wrap = true;
    wrapChildren();
}

void UIWrapContent::Scroll(float delta) {
    if (delta == 0) return;
    // The list moves along its own axis; a vertical drag upwards (positive y) moves it up.
    float along = horizontal ? delta : -delta;
    for (auto& k : gameObject().children()) setAxis(*k, axisOf(*k) + along);
    if (wrap) wrapChildren();
}

void UIWrapContent::wrapChildren() {
    const auto& kids = gameObject().children();
    // Without a positive length to step by, the loops below could run forever.
    if (kids.empty() || itemSize <= 0) return;
    float length = float(kids.size()) * itemSize;
    // Never less than half the list, or a child could wrap back and forth forever.
    float extent = std::max(viewExtent, length * 0.5f);
    // Four children of 200 make a length of 800, so with an extent of 500 one at 520 goes to -280.
    // A long drag may need several steps.
    for (auto& k : kids) {
        float v = axisOf(*k);
        while (v > extent) v -= length;
        while (v < -extent) v += length;
        setAxis(*k, v);
    }
}

static void bindUIClip(ClassBuilder<UIClip>& b) { b.field("center", &UIClip::center).field("size", &UIClip::size); }
SCRUB_DEFINE_COMPONENT(UIClip, Component, bindUIClip)

ClipRect UIClip::screenRect(Vec3 pos, Vec3 scale) const {
    Vec2 c = worldToScreen(world(), {pos.x + center.x * scale.x, pos.y + center.y * scale.y});
    // A mirrored object has a negative scale; the absolute value keeps x0 left of x1.
    float hw = std::fabs(size.x * scale.x) / 2, hh = std::fabs(size.y * scale.y) / 2;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

ClipRect UIClip::screenRect() const { return screenRect(gameObject().position(), gameObject().lossyScale()); }

static void bindUIDragScrollView(ClassBuilder<UIDragScrollView>& b) {
    b.field("scrollView", &UIDragScrollView::scrollView);
}
SCRUB_DEFINE_COMPONENT(UIDragScrollView, Component, bindUIDragScrollView)

void UIDragScrollView::OnDrag(Vec2 delta) {
    GameObject* o = scrollView.get();
    if (!o) return;
    UIWrapContent* w = o->GetComponent<UIWrapContent>();
    if (!w || !w->isLive()) return;
    // The sign stays as dragged, since Scroll itself turns the vertical one round.
    w->Scroll(w->horizontal ? delta.x : delta.y);
}

}  // namespace scrub
