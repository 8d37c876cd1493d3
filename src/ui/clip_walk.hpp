#pragma once
#include <functional>

#include "engine/render.hpp"

namespace scrub {

class World;
class GameObject;

// What the live UIClips on an object and on the objects above it leave of the screen.
struct Clipping {
    bool clipped = false;
    ClipRect clip;  // virtual pixels of the screen; meaningful only when clipped
    // Narrows the clipping by one more clip's rectangle.
    void add(const ClipRect& r);
    // What of the box is left to be seen or pressed.
    ClipRect apply(const ClipRect& box) const { return clipped ? box.cut(clip) : box; }
};

// Hands every active object of the world that is not being destroyed to visit, in the order of
// the hierarchy, with the clipping its own live clips and those above it make.
void walkClipped(World& w, const std::function<void(GameObject&, const Clipping&)>& visit);

}  // namespace scrub
