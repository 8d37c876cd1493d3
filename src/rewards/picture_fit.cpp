/*
 * Scales pictures down to a bound while keeping their proportions.
 */
#include "rewards/picture_fit.hpp"

#include "ui/widgets.hpp"

namespace scrub {

Vec2 fittedPictureSize(float w, float h, float bound) {
    if (w <= 0 || h <= 0) return {w, h};
    // With bound 90, a 200 x 400 picture becomes 45 x 90 and a 400 x 200 one becomes 90 x 45.
    if (h > w) {
        if (h > bound) return {bound * w / h, bound};
    } else if (w > bound) {
        return {bound, bound * h / w};
    }
    return {w, h};
}

void fitPicture(UITexture& widget, const Picture& picture, float bound) {
    widget.mainTexture = picture;
    widget.keepAspectRatio = UITexture::AspectRatio::Free;
    widget.MakePixelPerfect();
    const float w = widget.width, h = widget.height;
    const Vec2 fitted = fittedPictureSize(w, h, bound);
    // Nothing was brought down, so the proportions stay Free.
    if (fitted.x == w && fitted.y == h) return;
    widget.keepAspectRatio = h > w ? UITexture::AspectRatio::BasedOnHeight : UITexture::AspectRatio::BasedOnWidth;
    widget.width = fitted.x;
    widget.height = fitted.y;
}

}  // namespace scrub
