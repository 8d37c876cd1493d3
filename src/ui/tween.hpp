#pragma once
#include "engine/registry.hpp"

namespace scrub {

// Base of the tweens: runs while enabled, from 0 to 1 (forward) or back (reverse).
class UITweener : public Component {
    SCRUB_COMPONENT(UITweener)
public:
    enum class Style { Once, Loop, PingPong };
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
    Style style = Style::Once;
    Method method = Method::Linear;
    float duration = 1;
    float delay = 0;
    // Runs on game time unless set, so a paused game freezes its tweens.
    bool ignoreTimeScale = false;
    EventList onFinished;

    // Switches the tween on, playing towards 1 or towards 0.
    void PlayForward();
    void PlayReverse();
    void Play(bool forward);
    // Back to the start of the current direction, and the value applied.
    void ResetToBeginning();
    // Switched off with the start value applied (a pulse stopped half-way leaves nothing swollen),
    // and set to play forward from there when switched on again.
    void StopAndReset();
    // Applies the value at factor f (0..1) at once.
    void Sample(float f, bool finished);
    float tweenFactor() const { return m_factor; }
    void setTweenFactor(float f);
    bool isForward() const { return m_direction > 0; }
    // Advances by dt seconds; Update calls it with the frame's time.
    void advance(float dt);

protected:
    void OnEnable() override;
    void Update() override;
    virtual void OnUpdate(float eased, bool finished) = 0;

private:
    float m_factor = 0;
    float m_direction = 1;
    float m_delayLeft = 0;
    bool m_started = false;  // the delay was armed; cleared when switched on or reset
};

class TweenPosition final : public UITweener {
    SCRUB_COMPONENT(TweenPosition)
public:
    Vec3 from, to;
    bool worldSpace = false;
    Vec3 value() const;
    void setValue(Vec3 v);
    // Moves go from where it is now to pos over duration seconds with the first TweenPosition on it
    // (added when there is none), NGUI's TweenPosition.Begin: once, linear, no delay, no finished events.
    static TweenPosition* Begin(GameObject& go, float duration, Vec3 pos, bool worldSpace = false);

protected:
    void OnUpdate(float eased, bool finished) override;
};

class TweenRotation final : public UITweener {
    SCRUB_COMPONENT(TweenRotation)
public:
    Vec3 from, to;  // degrees

protected:
    void OnUpdate(float eased, bool finished) override;
};

class TweenScale final : public UITweener {
    SCRUB_COMPONENT(TweenScale)
public:
    Vec3 from{1, 1, 1}, to{1, 1, 1};

protected:
    void OnUpdate(float eased, bool finished) override;
};

// Turns its object to and fro about the rotation it holds, a few swings that die down, and leaves it
// as it found it: a small "no" of the object itself. It adds its swing on top of whatever else
// turns the object in the same frame (a glide back to rest, a tilt), so it fights with none.
class TweenWiggle final : public UITweener {
    SCRUB_COMPONENT(TweenWiggle)
public:
    float angle = 9;  // degrees of the first swing
    float swings = 3;
    // Starts a wiggle on the first TweenWiggle of the object (added when there is none); a wiggle
    // already under way starts again from where the object rests.
    static TweenWiggle* Begin(GameObject& go, float duration = kSeconds);
    bool isWiggling() const { return enabled() && isLive(); }
    static constexpr float kSeconds = 0.45f;

protected:
    void OnUpdate(float eased, bool finished) override;

private:
    float m_applied = 0;  // the swing added the last time
    float m_wrote = 0;  // the turn written then
    bool m_wroteOnce = false;
};

// Fades the UIWidget on its object; the value is not clamped.
class TweenAlpha final : public UITweener {
    SCRUB_COMPONENT(TweenAlpha)
public:
    float from = 1, to = 1;
    float value() const;

protected:
    void OnUpdate(float eased, bool finished) override;
};

template <>
struct EnumTraits<UITweener::Style> {
    static const EnumInfo& info();
};
template <>
struct EnumTraits<UITweener::Method> {
    static const EnumInfo& info();
};

}  // namespace scrub
