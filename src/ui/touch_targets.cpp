#include "ui/touch_targets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics.hpp"
#include "engine/world.hpp"
#include "ui/button.hpp"
#include "ui/clip_walk.hpp"
#include "ui/scroll.hpp"
#include "ui/tween.hpp"
#include "ui/ui_system.hpp"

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

std::string scriptPath(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* a = o.parent(); a && a->parent(); a = a->parent()) {
        if (a->CompareTag("Camera")) return path;
        path = a->name() + "/" + path;
    }
    return o.path();
}

// While it lives, every object a live tween moves, turns or scales stands where that tween leaves it
// at rest (one that plays once at its end, a loop at its start); then each goes back where it was.
// What is measured must not hang on the moment of measuring.
class RestingPlaces {
public:
    explicit RestingPlaces(World& w) {
        std::vector<GameObject*> stack{&w.root()};
        while (!stack.empty()) {
            GameObject& o = *stack.back();
            stack.pop_back();
            if (!o.activeInHierarchy() || o.destroyed()) continue;
            // Parents first, so a tween in world space lands from its parent's resting place.
            for (auto& c : o.components()) {
                if (!c->isLive() || !(c->is<TweenPosition>() || c->is<TweenScale>() || c->is<TweenRotation>()))
                    continue;
                auto& t = static_cast<UITweener&>(*c);
                if (m_saved.empty() || m_saved.back().o != &o)
                    m_saved.push_back({&o, o.localPosition, o.localRotation, o.localScale});
                t.Sample(t.style == UITweener::Style::Once && t.isForward() ? 1.f : 0.f, false);
            }
            const auto& kids = o.children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
        }
    }
    ~RestingPlaces() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            it->o->localPosition = it->position;
            it->o->localRotation = it->rotation;
            it->o->localScale = it->scale;
        }
    }
    RestingPlaces(const RestingPlaces&) = delete;
    RestingPlaces& operator=(const RestingPlaces&) = delete;

private:
    struct Saved {
        GameObject* o;
        Vec3 position, rotation, scale;
    };
    std::vector<Saved> m_saved;
};

ClipRect onScreen(const World& w, const BoxCollider::Box& b) {
    Vec2 topLeft = worldToScreen(w, {b.min.x, b.max.y}), bottomRight = worldToScreen(w, {b.max.x, b.min.y});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

std::string whole(float v) { return std::to_string(static_cast<long>(std::lround(v))); }

// Sorted, with values closer than a thousandth of a pixel taken as one.
void settle(std::vector<float>& v) {
    std::sort(v.begin(), v.end());
    std::size_t n = 0;
    for (float x : v)
        if (n == 0 || x > v[n - 1] + 1e-3f) v[n++] = x;
    v.resize(n);
}

// The edges inside (lo, hi), with lo and hi.
std::vector<float> within(const std::vector<float>& edges, float lo, float hi) {
    std::vector<float> out{lo};
    for (auto it = std::upper_bound(edges.begin(), edges.end(), lo + 1e-3f); it != edges.end() && *it < hi - 1e-3f; ++it)
        out.push_back(*it);
    out.push_back(hi);
    return out;
}

}  // namespace

std::vector<TouchTarget> touchTargets(World& w) {
    RestingPlaces rest(w);
    struct Candidate {
        TouchTarget t;
        ClipRect touchable;  // the box cut by the clips above it
        bool reached = false;
        std::vector<std::size_t> under;  // candidates that take presses on part of it
    };
    std::vector<Candidate> candidates;
    // Every edge where what a press picks can change: of each touchable collider and each clip.
    std::vector<float> xs, ys;
    auto edges = [&xs, &ys](const ClipRect& r) {
        xs.insert(xs.end(), {r.x0, r.x1});
        ys.insert(ys.end(), {r.y0, r.y1});
    };
    walkClipped(w, [&](GameObject& o, const Clipping& clipping) {
        for (auto& c : o.components()) {
            if (c->is<UIClip>() && c->isLive()) edges(static_cast<const UIClip&>(*c).screenRect());
            else if (c->is<BoxCollider>() && static_cast<const BoxCollider&>(*c).touchable)
                edges(onScreen(w, static_cast<const BoxCollider&>(*c).worldBox()));
        }
        if (const BoxCollider* box = touchCollider(o); box && answersClicks(o)) {
            Candidate c;
            c.t.object = &o;
            c.t.path = scriptPath(o);
            c.t.box = onScreen(w, box->worldBox());
            c.touchable = clipping.apply(c.t.box);
            const GameObject* parent = o.parent();
            c.t.listEntry = parent && parent->GetComponent<UIWrapContent>();
            if (!c.touchable.empty()) candidates.push_back(std::move(c));
        }
    });
    settle(xs);
    settle(ys);

    // Between those edges a press picks the same object everywhere: one press in the middle of
    // each cell of a candidate's box tells whose the cell is.
    for (Candidate& c : candidates) {
        const std::vector<float> cx = within(xs, c.touchable.x0, c.touchable.x1),
                                 cy = within(ys, c.touchable.y0, c.touchable.y1);
        for (std::size_t i = 0; i + 1 < cx.size(); ++i)
            for (std::size_t j = 0; j + 1 < cy.size(); ++j) {
                GameObject* got = pressTargetAt(w, {(cx[i] + cx[i + 1]) / 2, (cy[j] + cy[j + 1]) / 2});
                if (!got) continue;
                if (got == c.t.object) {
                    const ClipRect cell{cx[i], cy[j], cx[i + 1], cy[j + 1]};
                    c.t.reach = c.reached ? ClipRect{std::min(c.t.reach.x0, cell.x0), std::min(c.t.reach.y0, cell.y0),
                                                     std::max(c.t.reach.x1, cell.x1), std::max(c.t.reach.y1, cell.y1)}
                                          : cell;
                    c.reached = true;
                    continue;
                }
                for (std::size_t k = 0; k < candidates.size(); ++k)
                    if (candidates[k].t.object == got && std::find(c.under.begin(), c.under.end(), k) == c.under.end())
                        c.under.push_back(k);
            }
    }

    for (Candidate& c : candidates) {
        std::sort(c.under.begin(), c.under.end());
        for (std::size_t k : c.under)
            if (c.reached && candidates[k].reached)
                c.t.overlaps.push_back({candidates[k].t.path, c.touchable.cut(candidates[k].touchable)});
    }
    std::vector<TouchTarget> out;
    for (Candidate& c : candidates)
        if (c.reached) out.push_back(std::move(c.t));
    return out;
}

std::string touchTargetFault(const TouchTarget& t, const ClipRect& screen) {
    // Boxes are placed in fractions of a pixel; half a pixel is no fault.
    constexpr float slack = 0.5f;
    std::string fault;
    const float w = t.box.x1 - t.box.x0, h = t.box.y1 - t.box.y0;
    if (w + slack < kLeastTouchSide || h + slack < kLeastTouchSide)
        fault = std::string(t.listEntry ? "a list entry under " : "a side under ") + whole(kLeastTouchSide) +
                (t.listEntry ? "x" + whole(kLeastTouchSide) : std::string());
    if (t.reach.x0 + slack < screen.x0 || t.reach.y0 + slack < screen.y0 || t.reach.x1 > screen.x1 + slack ||
        t.reach.y1 > screen.y1 + slack)
        fault += std::string(fault.empty() ? "" : ", ") + "not fully on the screen " + describeBox(screen);
    for (const TouchTarget::Overlap& o : t.overlaps)
        if (o.area.x1 - o.area.x0 > slack && o.area.y1 - o.area.y0 > slack)
            fault += std::string(fault.empty() ? "" : ", ") + "overlaps '" + o.path + "' by " + describeBox(o.area) +
                     " (a press there reaches '" + o.path + "')";
    return fault;
}

std::string describeBox(const ClipRect& r) {
    return whole(r.x1 - r.x0) + "x" + whole(r.y1 - r.y0) + " at " + whole(r.x0) + "," + whole(r.y0);
}

}  // namespace scrub
