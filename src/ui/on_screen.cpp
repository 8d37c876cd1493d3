/*
 * Finds the live textures that show one of the wanted pictures and works out the largest screen
 * box each reaches while its looping tweens run. The box starts from the current quad, is
 * stretched over the object's own looping move, then grown by the pulses on the object and its
 * ancestors. The clipping cuts it last, so growth cannot carry it past a clip, and boxes left
 * empty are dropped.
 */
#include "ui/on_screen.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world.hpp"
#include "ui/clip_walk.hpp"
#include "ui/tween.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"

namespace scrub {
namespace {

template <typename T>
const T* loopingTween(const GameObject& o) {
    for (auto& c : o.components())
        if (c->is<T>() && c->isLive() && static_cast<const T&>(*c).style != UITweener::Style::Once)
            return static_cast<const T*>(c.get());
    return nullptr;
}

ClipRect bounds(const Quad& q, bool turned) {
    // Sizes may be negative, so their absolute values are used. A turned quad gets the upright box
    // around it: 100 by 20 at 90 degrees becomes 20 by 100.
    float hw = std::abs(q.w) / 2, hh = std::abs(q.h) / 2;
    if (turned) {
        const float a = q.rotation * 3.14159265f / 180.f, c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
        const float w = hw * c + hh * s, h = hw * s + hh * c;
        hw = w;
        hh = h;
    }
    return {q.cx - hw, q.cy - hh, q.cx + hw, q.cy + hh};
}

ClipRect joined(const ClipRect& a, const ClipRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Grows the box about the pivot of each pulsing object from the picture up to the pulse's larger end.
ClipRect atWidestPulse(const GameObject& o, ClipRect b) {
    for (const GameObject* a = &o; a && a->parent(); a = a->parent()) {
        const TweenScale* t = loopingTween<TweenScale>(*a);
        // The division below needs a scale other than zero; an object shrunk to nothing adds no
        // growth.
        if (!t || a->localScale.x == 0 || a->localScale.y == 0) continue;
        // The box already contains the current scale, so only the ratio to the peak is applied: a
        // pulse from 1 to 1.1 caught at 1.05 grows it by about 1.048.
        const float fx = std::max(std::abs(t->from.x), std::abs(t->to.x)) / std::abs(a->localScale.x);
        const float fy = std::max(std::abs(t->from.y), std::abs(t->to.y)) / std::abs(a->localScale.y);
        const Vec3 p = a->position();
        const Vec2 pivot = worldToScreen(a->world(), {p.x, p.y});
        b = {pivot.x + (b.x0 - pivot.x) * fx, pivot.y + (b.y0 - pivot.y) * fy, pivot.x + (b.x1 - pivot.x) * fx,
             pivot.y + (b.y1 - pivot.y) * fy};
    }
    return b;
}

// The box at both ends of a to-and-fro move of the object itself, as well as where it is now.
ClipRect overItsMove(const GameObject& o, ClipRect b) {
    const TweenPosition* t = loopingTween<TweenPosition>(o);
    if (!t) return b;
    Vec3 scale{1, 1, 1};
    // A local move is in the parent's units and has to be scaled up to the world's.
    if (!t->worldSpace && o.parent()) scale = o.parent()->lossyScale();
    const Vec3 now = t->worldSpace ? o.position() : o.localPosition;
    ClipRect all = b;
    for (Vec3 end : {t->from, t->to}) {
        // Screen y points down, hence the minus: with a parent scale of 2, an end 15 units higher
        // shifts the box by -30.
        const float dx = (end.x - now.x) * scale.x, dy = -(end.y - now.y) * scale.y;
        all = joined(all, {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy});
    }
    return all;
}

}  // namespace

std::vector<ShownPicture> shownPictures(World& w, const std::vector<std::string>& pictures) {
    std::vector<ShownPicture> out;
    walkClipped(w, [&](GameObject& o, const Clipping& clipping) {
        for (auto& c : o.components()) {
            if (!c->is<UITexture>() || !c->isLive()) continue;
            const auto& tex = static_cast<const UITexture&>(*c);
            if (std::find(pictures.begin(), pictures.end(), tex.mainTexture.name) == pictures.end()) continue;
            if (tex.finalAlpha() <= 0) continue;
            const bool turning = loopingTween<TweenRotation>(o) != nullptr;
            const ClipRect box = clipping.apply(atWidestPulse(o, overItsMove(o, bounds(tex.screenQuad(), !turning))));
            if (!box.empty()) out.push_back({&o, tex.mainTexture.name, box});
        }
    });
    return out;
}

}  // namespace scrub
