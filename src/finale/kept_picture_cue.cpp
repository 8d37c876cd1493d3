#include "finale/kept_picture_cue.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "platform/screen.hpp"
#include "platform/ui/tween.hpp"
#include "platform/world.hpp"

namespace scrub {

void KeptPictureCue::Show(const Image& picture) {
    GameObject* f = flight.get();
    UITexture* frame = f ? f->GetComponent<UITexture>() : nullptr;
    UITexture* p = photo.get();
    if (!frame || !p || picture.empty() || picture.width <= 0) {
        Log::error("KeptPictureCue: needs a flight with a frame widget, a photo and a picture");
        return;
    }
    Hide();
    m_copy = "kept_picture_" + std::to_string(id()) + "_" + std::to_string(++m_shown);
    const bool drawn = Screen::MakePicture(m_copy, picture.shrunkTo(kCopyWidth));
    p->gameObject().SetActive(drawn);
    p->mainTexture.name = drawn ? m_copy : std::string();
    if (!drawn) m_copy.clear();
    const float border = frame->width - p->width;
    p->height = p->width * float(picture.height) / float(picture.width);
    frame->height = p->height + border;
    // A shadow or any other widget beside the photo takes the frame's height.
    for (const auto& c : f->children())
        if (auto* w = c->GetComponent<UITexture>(); w && w != p) w->height = frame->height;

    // Switched on first: an Anchor lays the corner out as the object comes on.
    gameObject().SetActive(true);
    float longest = 0;
    if (auto* move = f->GetComponent<TweenPosition>()) {
        move->worldSpace = true;
        move->from = {0, 0, 0};
        move->to = gameObject().position();
    }
    if (auto* grow = f->GetComponent<TweenScale>()) {
        const float s = float(world().screenWidth()) / std::max(1.f, p->width);
        grow->from = {s, s, 1};
        grow->to = {1, 1, 1};
    }
    for (const auto& c : f->components())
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
    Screen::DropPicture(m_copy);
    m_copy.clear();
}

void KeptPictureCue::OnDestroy() { dropCopy(); }

}  // namespace scrub
