/*
 * Animates an object's position, rotation, scale or alpha over time. Each frame Update picks a
 * clock and advance moves a factor between 0 and 1, after any delay; Sample eases that factor and
 * hands it to the OnUpdate of the concrete tween, which writes the value. The factor, direction
 * and delay state live in UITweener, so the concrete tweens hold only what they blend. The Begin
 * functions reuse a tween already on the object and restart it.
 */
#include "ui/tween.hpp"

#include <cmath>

#include "engine/world.hpp"
#include "ui/widgets.hpp"

namespace scrub {

namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas joined end to end: the value climbs to about 1 at 0.3636, then dips to 0.75,
// 0.9375 and 0.984375, coming back to 1 after each dip.
float bounce(float v) {
    if (v < 0.363636f) return 7.5685f * v * v;
    if (v < 0.727272f) {
        v -= 0.545454f;
        return 7.5625f * v * v + 0.75f;
    }
    if (v < 0.909090f) {
        v -= 0.818181f;
        return 7.5625f * v * v + 0.9375f;
    }
    v -= 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}

// The eased value of factor f; the ends are exact for every method.
float ease(UITweener::Method m, float f) {
    if (f <= 0) return 0;
    if (f >= 1) return 1;
    // At f = 0.5 EaseIn gives about 0.29 and EaseOut about 0.71; EaseInOut is slow at both ends,
    // giving about 0.09 at f = 0.25.
    switch (m) {
        case UITweener::Method::Linear: return f;
        case UITweener::Method::EaseIn: return 1 - std::sin(0.5f * kPi * (1 - f));
        case UITweener::Method::EaseOut: return std::sin(0.5f * kPi * f);
        case UITweener::Method::EaseInOut: return f - std::sin(f * 2 * kPi) / (2 * kPi);
        case UITweener::Method::BounceIn: return bounce(f);
        // The same curve turned round, so the small bounces come first and the large move last.
        case UITweener::Method::BounceOut: return 1 - bounce(1 - f);
    }
    return f;
}
}  // namespace

const EnumInfo& EnumTraits<UITweener::Style>::info() {
    static const EnumInfo e{"Style", {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}}};
    return e;
}
const EnumInfo& EnumTraits<UITweener::Method>::info() {
    static const EnumInfo e{
        "Method", {{"Linear", 0}, {"EaseIn", 1}, {"EaseOut", 2}, {"EaseInOut", 3}, {"BounceIn", 4}, {"BounceOut", 5}}};
    return e;
}

static void bindUITweener(ClassBuilder<UITweener>& b) {
    b.field("style", &UITweener::style)
        .field("method", &UITweener::method)
        .field("duration", &UITweener::duration)
        .field("delay", &UITweener::delay)
        .field("ignoreTimeScale", &UITweener::ignoreTimeScale)
        .field("onFinished", &UITweener::onFinished)
        .property("tweenFactor", &UITweener::setTweenFactor)
        .method("PlayForward", &UITweener::PlayForward)
        .method("PlayReverse", &UITweener::PlayReverse)
        .method("Play", &UITweener::Play)
        .method("ResetToBeginning", &UITweener::ResetToBeginning)
        .method("StopAndReset", &UITweener::StopAndReset);
}
SCRUB_DEFINE_COMPONENT(UITweener, Component, bindUITweener)

void UITweener::PlayForward() { Play(true); }
void UITweener::PlayReverse() { Play(false); }

// The factor is kept, so a tween turned round midway goes back from where it stands.
void UITweener::Play(bool forward) {
    m_direction = forward ? 1.f : -1.f;
    setEnabled(true);
}

// The start depends on the direction: 0 when playing forward, 1 in reverse. The value is written
// at once, without waiting for the next Update, and the delay will count again.
void UITweener::ResetToBeginning() {
    m_factor = m_direction > 0 ? 0.f : 1.f;
    m_started = false;
    Sample(m_factor, false);
}

// Unlike ResetToBeginning this also switches the tween off and makes it face forward, so it ends
// at factor 0 whichever way it ran. The onFinished handlers are not fired.
void UITweener::StopAndReset() {
    setEnabled(false);
    m_direction = 1;
    m_factor = 0;
    m_started = false;
    Sample(0, false);
}

// Leaves m_factor alone, so a caller can show any point of the tween without disturbing its
// progress.
void UITweener::Sample(float f, bool finished) { OnUpdate(ease(method, clamp01(f)), finished); }

// Writes nothing to the object; the new factor shows at the next step or sample.
void UITweener::setTweenFactor(float f) { m_factor = clamp01(f); }

// Each switching on waits out the delay again, but goes on from the kept factor.
void UITweener::OnEnable() { m_started = false; }

void UITweener::Update() {
    World& w = world();
    advance(static_cast<float>(ignoreTimeScale ? w.unscaledDeltaTime() : w.deltaTime()));
}

void UITweener::advance(float dt) {
    // The delay is read at the first step, so fields set just after AddComponent still count.
    if (!m_started) {
        m_started = true;
        m_delayLeft = delay;
    }
    // A stopped clock holds a tween still, except one without duration, which needs no time to
    // land.
    if (dt <= 0 && duration > 0) return;
    if (m_delayLeft > 0) {
        // With 0.1 s left and a step of 0.25 s this gives -0.15, so 0.15 s go into the movement.
        m_delayLeft -= dt;
        if (m_delayLeft > 0) return;
        dt = -m_delayLeft;  // the part of this frame after the delay ran out
        m_delayLeft = 0;
    }
    if (duration > 0) m_factor += m_direction * dt / duration;
    else m_factor = m_direction > 0 ? 1.f : 0.f;

    switch (style) {
        case Style::Loop:
            // 1.25 becomes 0.25 and, in reverse, -0.25 becomes 0.75. Exactly 1 is kept, so the end
            // value can show.
            if (m_factor > 1 || m_factor < 0) m_factor -= std::floor(m_factor);
            break;
        case Style::PingPong:
            // Bounce off each end as often as this step crossed one.
            while (m_factor > 1 || m_factor < 0) {
                // A factor of 2.3 folds to -0.3 and then to 0.3, ending in the forward direction
                // after two bounces.
                if (m_factor > 1) {
                    m_factor = 2 - m_factor;
                    m_direction = -1;
                } else {
                    m_factor = -m_factor;
                    m_direction = 1;
                }
                if (duration <= 0) break;
            }
            m_factor = clamp01(m_factor);
            break;
        case Style::Once: {
            bool done = m_direction > 0 ? m_factor >= 1 : m_factor <= 0;
            if (done) {
                // Drops the overshoot, so the last sample is exactly the end value.
                m_factor = m_direction > 0 ? 1.f : 0.f;
                Sample(m_factor, true);
                // Switched off before the handlers run, so a handler may start it again.
                setEnabled(false);
                fireEvents(onFinished);
                // Nothing may be written after the handlers, or it would undo the start value of a
                // tween they began anew.
                return;
            }
            break;
        }
    }
    Sample(m_factor, false);
}

// ---------------------------------------------------------------- the four tweens

static void bindTweenPosition(ClassBuilder<TweenPosition>& b) {
    b.field("from", &TweenPosition::from).field("to", &TweenPosition::to).field("worldSpace", &TweenPosition::worldSpace);
}
SCRUB_DEFINE_COMPONENT(TweenPosition, UITweener, bindTweenPosition)

Vec3 TweenPosition::value() const { return worldSpace ? gameObject().position() : gameObject().localPosition; }

// In world space the path stays fixed in the world even when the parent moves.
void TweenPosition::setValue(Vec3 v) {
    if (worldSpace) gameObject().setPosition(v);
    else gameObject().localPosition = v;
}

TweenPosition* TweenPosition::Begin(GameObject& go, float duration, Vec3 pos, bool worldSpace) {
    TweenPosition* t = go.GetComponent<TweenPosition>();
    if (!t) t = go.AddComponent<TweenPosition>();
    // Set before value() is read, as it decides which space the start is taken in.
    t->worldSpace = worldSpace;
    t->from = t->value();
    t->to = pos;
    t->duration = duration;
    t->delay = 0;
    t->style = Style::Once;
    t->method = Method::Linear;
    // Handlers left from an earlier use of the same component must not fire for this one.
    t->onFinished.clear();
    // The direction has to be forward before the reset, or a tween last played in reverse would
    // jump straight to its target.
    t->PlayForward();
    t->ResetToBeginning();
    return t;
}

void TweenPosition::OnUpdate(float eased, bool finished) {
    (void)finished;
    setValue(lerp(from, to, eased));
}

static void bindTweenRotation(ClassBuilder<TweenRotation>& b) {
    b.field("from", &TweenRotation::from).field("to", &TweenRotation::to);
}
SCRUB_DEFINE_COMPONENT(TweenRotation, UITweener, bindTweenRotation)

void TweenRotation::OnUpdate(float eased, bool finished) {
    (void)finished;
    // The angles blend as plain numbers: from 350 to 10 turns back through 180, not across 0.
    gameObject().localRotation = lerp(from, to, eased);
}

static void bindTweenScale(ClassBuilder<TweenScale>& b) {
    b.field("from", &TweenScale::from).field("to", &TweenScale::to);
}
SCRUB_DEFINE_COMPONENT(TweenScale, UITweener, bindTweenScale)

void TweenScale::OnUpdate(float eased, bool finished) {
    (void)finished;
    gameObject().localScale = lerp(from, to, eased);
}

static void bindTweenWiggle(ClassBuilder<TweenWiggle>& b) {
    b.field("angle", &TweenWiggle::angle).field("swings", &TweenWiggle::swings);
}
SCRUB_DEFINE_COMPONENT(TweenWiggle, UITweener, bindTweenWiggle)

TweenWiggle* TweenWiggle::Begin(GameObject& go, float duration) {
    TweenWiggle* t = go.GetComponent<TweenWiggle>();
    if (!t) t = go.AddComponent<TweenWiggle>();
    // Back to rest first, so a wiggle started again does not drift from it.
    if (t->m_wroteOnce && go.localRotation.z == t->m_wrote) go.localRotation.z -= t->m_applied;
    // Cleared before the reset below samples the tween, so that sample takes the present angle as
    // the rest.
    t->m_applied = 0;
    t->m_wroteOnce = false;
    t->duration = duration;
    t->delay = 0;
    t->style = Style::Once;
    t->method = Method::Linear;
    t->PlayForward();
    t->ResetToBeginning();
    return t;
}

void TweenWiggle::OnUpdate(float eased, bool finished) {
    float& z = gameObject().localRotation.z;
    // Untouched since the last write: the rest is under the old swing. Written anew by another
    // component this frame: that is the rest.
    const float rest = m_wroteOnce && z == m_wrote ? z - m_applied : z;
    const float f = finished ? 1.f : eased;
    // Full waves that fade out: with angle 10 and 2 swings, f = 0.125 is the first peak at 8.75.
    // At f = 1 the fade is 0, so the rest itself is written.
    m_applied = angle * std::sin(2 * kPi * swings * f) * (1 - f);
    z = rest + m_applied;
    m_wrote = z;
    // Once finished, the angle belongs to the object again and the next run measures its rest
    // afresh.
    m_wroteOnce = !finished;
}

static void bindTweenAlpha(ClassBuilder<TweenAlpha>& b) {
    b.field("from", &TweenAlpha::from).field("to", &TweenAlpha::to);
}
SCRUB_DEFINE_COMPONENT(TweenAlpha, UITweener, bindTweenAlpha)

float TweenAlpha::value() const {
    // The widget's own alpha counts first, since other code may have changed it; without a widget
    // the value is worked out from the factor.
    if (const UIWidget* w = gameObject().GetComponent<UIWidget>()) return w->alpha();
    return lerp(from, to, tweenFactor());
}

void TweenAlpha::OnUpdate(float eased, bool finished) {
    (void)finished;
    // Without a widget nothing is shown, yet the tween still runs its time and fires onFinished.
    if (UIWidget* w = gameObject().GetComponent<UIWidget>()) w->setAlpha(lerp(from, to, eased));
}

}  // namespace scrub
