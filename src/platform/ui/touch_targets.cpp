/*
 * Finds what a tap can press now, measures it on the screen and describes what is wrong with it.
 * touchTargets walks the hierarchy from the root with its own stack, carrying down the clip that
 * applies to each branch. An object with a live touchable collider and an answer to clicks becomes
 * a target, with its box taken at rest and its reach cut by the clip. touchTargetFault then judges
 * one such target by these two rectangles and needs no world.
 */
#include "platform/ui/touch_targets.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/scroll.hpp"
#include "platform/ui/tween.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/world.hpp"

namespace scrub {
namespace {

bool answersClicks(const GameObject& o) {
    for (auto& c : o.components()) {
        if (!c->isLive()) continue;
        if (c->is<UIButton>()) return true;
        if (c->is<UIEventTrigger>() && !static_cast<const UIEventTrigger&>(*c).onClick.empty()) return true;
    }
    return false;
}

const BoxCollider* touchCollider(const GameObject& o) {
    for (auto& c : o.components())
        if (c->is<BoxCollider>() && c->isLive() && static_cast<const BoxCollider&>(*c).touchable)
            return static_cast<const BoxCollider*>(c.get());
    return nullptr;
}

// Climbs from the parent, putting each name in front, until it meets an ancestor tagged Camera,
// whose own name is left out: Camera, MainMenu, PlayButton gives "MainMenu/PlayButton". Without
// such an ancestor the collected names are dropped for the object's full path.
std::string scriptPath(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* a = o.parent(); a && a->parent(); a = a->parent()) {
        if (a->CompareTag("Camera")) return path;
        path = a->name() + "/" + path;
    }
    return o.path();
}

// A pulse (a scale tween that loops) is decoration, not placement: the box is taken at the scale
// the pulse starts from, so what is measured does not hang on the moment of measuring.
BoxCollider::Box atRest(const GameObject& o, BoxCollider::Box b) {
    for (const GameObject* a = &o; a && a->parent(); a = a->parent()) {
        for (auto& c : a->components()) {
            if (!c->is<TweenScale>() || !c->isLive()) continue;
            const auto& t = static_cast<const TweenScale&>(*c);
            // A tween that runs once is placement, so its current scale counts. A scale of 0
            // cannot be divided out below.
            if (t.style == UITweener::Style::Once || a->localScale.x == 0 || a->localScale.y == 0) continue;
            const Vec3 pivot = a->position();
            // Scaling about the object's position undoes the pulse: from 1 at a current scale of
            // 1.25 gives 0.8, so an edge 50 from the pivot returns to 40.
            const float fx = t.from.x / a->localScale.x, fy = t.from.y / a->localScale.y;
            auto scaled = [&](Vec3 p) { return Vec3{pivot.x + (p.x - pivot.x) * fx, pivot.y + (p.y - pivot.y) * fy, p.z}; };
            Vec3 lo = scaled(b.min), hi = scaled(b.max);
            // A negative factor swaps the corners, so they are sorted again.
            b = {{std::min(lo.x, hi.x), std::min(lo.y, hi.y), lo.z}, {std::max(lo.x, hi.x), std::max(lo.y, hi.y), hi.z}};
            break;
        }
    }
    return b;
}

ClipRect onScreen(const BoxCollider::Box& b) {
    // World y grows upwards and screen y downwards, so the top edge comes from max.y.
    Vec2 topLeft = worldToScreen({b.min.x, b.max.y}), bottomRight = worldToScreen({b.max.x, b.min.y});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

std::string whole(float v) { return std::to_string(static_cast<long>(std::lround(v))); }

}  // namespace

std::vector<TouchTarget> touchTargets(World& w) {
    std::vector<TouchTarget> out;
    struct Entry {
        GameObject* o;
        bool clipped;
        ClipRect clip;
    };
    std::vector<Entry> stack{{&w.root(), false, {}}};
    while (!stack.empty()) {
        Entry e = stack.back();
        stack.pop_back();
        GameObject& o = *e.o;
        // Leaving here also skips the children, as they are pushed at the end of the pass.
        if (!o.activeInHierarchy() || o.destroyed()) continue;
        // As picking does: a clip cuts its own object and everything below it.
        for (auto& c : o.components()) {
            if (!c->is<UIClip>() || !c->isLive()) continue;
            ClipRect r = static_cast<const UIClip&>(*c).screenRect();
            // The entry is a copy, so a clip narrows this branch and not its siblings.
            e.clip = e.clipped ? e.clip.cut(r) : r;
            e.clipped = true;
        }
        if (const BoxCollider* box = touchCollider(o); box && answersClicks(o)) {
            TouchTarget t;
            t.object = &o;
            t.path = scriptPath(o);
            t.box = onScreen(atRest(o, box->worldBox()));
            t.reach = e.clipped ? t.box.cut(e.clip) : t.box;
            const GameObject* parent = o.parent();
            t.listEntry = parent && parent->GetComponent<UIWrapContent>();
            if (!t.reach.empty()) out.push_back(std::move(t));
        }
        const auto& kids = o.children();
        // Pushed last to first, so the first child is popped first and the result keeps the
        // hierarchy's order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({it->get(), e.clipped, e.clip});
    }
    return out;
}

std::string touchTargetFault(const TouchTarget& t, const ClipRect& screen) {
    // Boxes are placed in fractions of a pixel; half a pixel is no fault.
    constexpr float slack = 0.5f;
    std::string fault;
    // Size is judged on the whole box and position on the reach, so an entry half hidden by a clip
    // is not called small. With the slack a side of 95.6 passes and one of 95.4 does not.
    const float w = t.box.x1 - t.box.x0, h = t.box.y1 - t.box.y0;
    if (w + slack < kLeastTouchSide || h + slack < kLeastTouchSide)
        fault = std::string(t.listEntry ? "a list entry under " : "a side under ") + whole(kLeastTouchSide) +
                (t.listEntry ? "x" + whole(kLeastTouchSide) : std::string());
    if (t.reach.x0 + slack < screen.x0 || t.reach.y0 + slack < screen.y0 || t.reach.x1 > screen.x1 + slack ||
        t.reach.y1 > screen.y1 + slack)
        fault += std::string(fault.empty() ? "" : ", ") + "not fully on the screen " + describeBox(screen);
    return fault;
}

std::string describeBox(const ClipRect& r) {
    return whole(r.x1 - r.x0) + "x" + whole(r.y1 - r.y0) + " at " + whole(r.x0) + "," + whole(r.y0);
}

}  // namespace scrub
