#pragma once
#include <string>

#include "platform/registry.hpp"
#include "platform/render.hpp"
#include "platform/ui/widgets.hpp"

namespace scrub {

// Shows a child that the camera kept its picture: a small copy flies from the whole screen into
// the corner where this object lies, rests there and fades.
class KeptPictureCue final : public Component {
    SCRUB_COMPONENT(KeptPictureCue)
public:
    // Its widget is the photo's frame; its TweenPosition (world space) carries it from the screen's
    // centre to here, its TweenScale shrinks it from the screen's size, its TweenAlpha fades it.
    // The photo's height follows the picture's shape; the frame and its other children keep
    // their border around it.
    ObjRef flight;
    Ref<UITexture> photo;

    void Show(const Image& picture);
    // At once, also in mid-flight; the copy's pixels are let go.
    void Hide();

    // The copy is drawn small: a shrunk one costs a fraction of the screen's pixels.
    static constexpr int kCopyWidth = 640;

protected:
    void OnDestroy() override;

private:
    void dropCopy();
    std::string m_copy;
    int m_shown = 0;
};

}  // namespace scrub
