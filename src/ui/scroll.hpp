#pragma once
#include "engine/registry.hpp"
#include "engine/render.hpp"

namespace scrub {

// A list dragged along one axis whose children wrap around: a child that leaves one end of the
// view comes back at the other. Children are laid out itemSize apart along the axis.
class UIWrapContent final : public Component {
    SCRUB_COMPONENT(UIWrapContent)
public:
    float itemSize = 200;
    bool horizontal = true;
    // Half the visible length; children further than this from the centre wrap.
    float viewExtent = 500;
    // When off, the list scrolls but does not wrap.
    bool wrap = false;
    void WrapContent();
    // Moves every child along the axis by delta.
    void Scroll(float delta);
    void SortBasedOnScrollMovement();

protected:
    void Start() override;

private:
    // Moves children that left the view by the whole list's length, to the other end.
    void wrapChildren();
    float axisOf(const GameObject& child) const;
    void setAxis(GameObject& child, float v) const;
};

// Cuts the drawing and the touch targets of its object and everything below it to a rectangle
// (centre and size in the object's units, turned with nothing), so what a list moves out of its
// area, and the jump of an entry wrapping round, stay out of sight and out of reach.
class UIClip final : public Component {
    SCRUB_COMPONENT(UIClip)
public:
    Vec3 center;
    Vec3 size{400, 400, 1};
    // The rectangle on the screen for an object at world position pos with the given lossy scale.
    ClipRect screenRect(Vec3 pos, Vec3 scale) const;
    ClipRect screenRect() const;
};

// Lets a drag anywhere on its collider scroll the UIWrapContent on the target object.
class UIDragScrollView final : public Component {
    SCRUB_COMPONENT(UIDragScrollView)
public:
    ObjRef scrollView;

protected:
    void OnDrag(Vec2 delta) override;
};

}  // namespace scrub
