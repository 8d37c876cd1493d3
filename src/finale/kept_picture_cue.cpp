#include "finale/kept_picture_cue.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "engine/screen.hpp"
#include "engine/world.hpp"
#include "ui/tween.hpp"

namespace scrub {

Image KeptPictureCue::FramedCopy(const Image& picture, float frame, int* borderOut) {
    Image inner = picture.shrunkTo(kCopyWidth);
    if (inner.empty()) return inner;
    const int border = std::clamp(static_cast<int>(std::lround(frame * float(inner.width))), 0, inner.width);
    if (borderOut) *borderOut = border;
    Image out;
    out.width = inner.width + 2 * border;
    out.height = inner.height + 2 * border;
    // The frame is drawn into the copy: a widget of its own would be rasterised at the screen's
    // size at the start of every flight.
    out.rgb.assign(std::size_t(out.width) * out.height * 3, 255);
    // Outlined in the dark purple the game's art is drawn with.
    const int line = border > 0 ? std::max(1, border / 3) : 0;
    static constexpr std::uint8_t kOutline[3] = {58, 42, 74};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if (x < line || y < line || x >= out.width - line || y >= out.height - line)
                std::copy_n(kOutline, 3, out.rgb.begin() + std::ptrdiff_t((std::size_t(y) * out.width + x) * 3));
    for (int y = 0; y < inner.height; ++y)
        std::copy_n(inner.rgb.begin() + std::ptrdiff_t(std::size_t(y) * inner.width * 3), std::size_t(inner.width) * 3,
                    out.rgb.begin() + std::ptrdiff_t((std::size_t(y + border) * out.width + border) * 3));
    return out;
}

void KeptPictureCue::Show(const Image& picture) {
    UITexture* p = photo.get();
    if (!p || picture.empty() || picture.width <= 0) {
        Log::error("KeptPictureCue: needs a photo widget and a picture");
        return;
    }
    Hide();
    int border = 0;
    const Image copy = FramedCopy(picture, frame, &border);
    m_copy = "kept_picture_" + std::to_string(id()) + "_" + std::to_string(++m_shown);
    if (Screen(world()).MakePicture(m_copy, copy)) p->mainTexture.name = m_copy;
    else m_copy.clear();
    p->height = p->width * float(copy.height) / float(copy.width);

    // Switched on first: an Anchor lays the corner out as the object comes on.
    gameObject().SetActive(true);
    GameObject& f = p->gameObject();
    if (auto* move = f.GetComponent<TweenPosition>()) {
        move->worldSpace = true;
        move->from = {0, 0, 0};
        move->to = gameObject().position();
    }
    if (auto* grow = f.GetComponent<TweenScale>()) {
        // The picture inside the frame starts as large as the screen it was taken of.
        const float inner = p->width * float(copy.width - 2 * border) / float(copy.width);
        const float s = float(world().screenWidth()) / std::max(1.f, inner);
        grow->from = {s, s, 1};
        grow->to = {1, 1, 1};
    }
    float longest = 0;
    for (const auto& c : f.components())
        if (auto* t = dynamic_cast<UITweener*>(c.get())) {
            t->ResetToBeginning();
            t->PlayForward();
            longest = std::max(longest, t->delay + t->duration);
        }
    Invoke("Hide", longest);
}

void KeptPictureCue::Hide() {
    CancelInvoke("Hide");
    gameObject().SetActive(false);
    dropCopy();
}

void KeptPictureCue::dropCopy() {
    if (m_copy.empty()) return;
    if (UITexture* p = photo.get(); p && p->mainTexture.name == m_copy) p->mainTexture.name.clear();
    Screen(world()).DropPicture(m_copy);
    m_copy.clear();
}

void KeptPictureCue::OnDestroy() { dropCopy(); }

}  // namespace scrub
