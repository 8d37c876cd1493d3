#pragma once
#include <string>

#include "engine/registry.hpp"
#include "engine/render.hpp"
#include "ui/widgets.hpp"

namespace scrub {

// Shows a child that the camera kept its picture: a small framed copy flies from the whole screen
// into the corner where this object lies, rests there and fades.
class KeptPictureCue final : public Component {
    SCRUB_COMPONENT(KeptPictureCue)
public:
    // Shows the copy, its height following the picture's shape. Its object's TweenPosition (world
    // space) carries it from the screen's centre to here, its TweenScale shrinks it from the
    // screen's size, its TweenAlpha fades it; the cue ends with the longest of them.
    Ref<UITexture> photo;
    // The white frame's width, as a share of the copy's width.
    float frame = 0.035f;

    void Show(const Image& picture);
    // At once, also in mid-flight; the copy's pixels are let go.
    void Hide();

    // The copy is drawn small: a shrunk one costs a fraction of the screen's pixels.
    static constexpr int kCopyWidth = 640;
    // The picture shrunk to at most kCopyWidth, in a white frame of the given share of that width
    // (its pixels in border).
    static Image FramedCopy(const Image& picture, float frame, int* border = nullptr);

protected:
    void OnDestroy() override;

private:
    void dropCopy();
    std::string m_copy;
    int m_shown = 0;
};

}  // namespace scrub
