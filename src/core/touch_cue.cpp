/*
 * Answers a refused touch with a wiggle and a soft sound, and tells a drop from a tap by distance.
 */
#include "core/touch_cue.hpp"

#include <cmath>

#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "ui/tween.hpp"

namespace scrub {

namespace {
void bindTouchCue(ClassBuilder<TouchCue>& b) { b.method("No", &TouchCue::No); }
constexpr float kDragThreshold = 8;
}  // namespace

SCRUB_DEFINE_COMPONENT(TouchCue, UIRefusedPress, bindTouchCue)

void TouchCue::Refuse(GameObject& o) {
    // Read before Begin, because afterwards a first touch could not be told from a repeated one.
    const TweenWiggle* before = o.GetComponent<TweenWiggle>();
    const bool again = before && before->isWiggling();
    TweenWiggle::Begin(o);
    if (again) return;
    if (SoundManager* s = managers(o.world()).sound()) s->PlayNoSound();
}

void TouchCue::No() { Refuse(gameObject()); }

void TouchCue::OnPress(bool down) {
    if (!down) return;
    if (const UIButton* b = gameObject().GetComponent<UIButton>(); b && !b->isEnabled()) No();
}

// Depth is ignored and the limit itself does not count: a move of (6, 5) measures about 7.8 and is
// still a tap.
bool movedSincePress(Vec3 pressedAt, Vec3 now) {
    return std::hypot(now.x - pressedAt.x, now.y - pressedAt.y) > kDragThreshold;
}

}  // namespace scrub
