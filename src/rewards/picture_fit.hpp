#pragma once
#include "base/math.hpp"
#include "engine/object.hpp"

namespace scrub {

class UITexture;

// The size a picture of its own size w x h is shown at within bound: the longer side is brought
// down to the bound (a square counts as wide) and the other follows; a picture within the
// bound keeps its size.
Vec2 fittedPictureSize(float w, float h, float bound);

// Puts the picture on the widget at its own pixel size, then fits it within bound, locking the
// proportions to the side that was brought down. When the picture's size cannot be read the
// widget's own size stands in for it.
void fitPicture(UITexture& widget, const Picture& picture, float bound);

}  // namespace scrub
