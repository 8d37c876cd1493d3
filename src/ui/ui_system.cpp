#include "ui/ui_system.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics.hpp"
#include "engine/registry.hpp"
#include "engine/render.hpp"
#include "engine/world.hpp"
#include "ui/anchor.hpp"
#include "ui/audio_source.hpp"
#include "ui/button.hpp"
#include "ui/drag.hpp"
#include "ui/highlight.hpp"
#include "ui/particles.hpp"
#include "ui/scroll.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

namespace scrub {

namespace {
Vec2 halfScreen(const World& w) { return {w.screenWidth() / 2.f, w.screenHeight() / 2.f}; }
}  // namespace

Vec2 screenToWorld(const World& world, Vec2 s) {
    Vec2 half = halfScreen(world);
    return {s.x - half.x, half.y - s.y};
}
Vec2 worldToScreen(const World& world, Vec2 w) {
    Vec2 half = halfScreen(world);
    return {w.x + half.x, half.y - w.y};
}

namespace {

// The drawing depth a touch on this object competes with: its own widgets' highest depth, else
// that of the nearest ancestor with a widget, else 0.
std::int32_t touchDepth(const GameObject& o) {
    for (const GameObject* a = &o; a; a = a->parent()) {
        bool found = false;
        std::int32_t best = std::numeric_limits<std::int32_t>::min();
        for (auto& c : a->components())
            if (c->is<UIWidget>() && a->world().lookupComponent(c->id())) {
                found = true;
                best = std::max(best, static_cast<const UIWidget&>(*c).depth);
            }
        if (found) return best;
    }
    return 0;
}

// Delivers a call-back to every live component of the object; components that a handler
// removes or switches off on the way get nothing.
template <class F>
void deliver(GameObject& o, F&& f) {
    std::vector<ComponentId> ids;
    ids.reserve(o.components().size());
    for (auto& c : o.components()) ids.push_back(c->id());
    for (ComponentId id : ids)
        if (Component* c = o.world().lookupComponent(id); c && c->isLive()) {
            o.world().ensureStarted(*c);
            if (c->isLive()) f(*c);
        }
}

}  // namespace

namespace {
struct Picked {
    GameObject* o = nullptr;
    int layer = 0;
    std::int32_t depth = 0;
    // Whether a candidate at this layer and depth, later in the hierarchy, goes above it.
    bool below(int l, std::int32_t d, bool tieWins) const {
        return !o || l > layer || (l == layer && (d > depth || (tieWins && d == depth)));
    }
};

UIRefusedPress* refusalOf(const GameObject& o) {
    for (auto& c : o.components())
        if (c->is<UIRefusedPress>() && c->isLive()) return static_cast<UIRefusedPress*>(c.get());
    return nullptr;
}

// The topmost live touch target under the point, and the topmost switched-off one that answers a
// refused press.
void pickBoth(World& world, Vec2 screen, Picked& live, Picked& off) {
    Vec2 p = screenToWorld(world, screen);
    struct Entry {
        GameObject* o;
        int layer;
    };
    std::vector<Entry> stack{{&world.root(), 0}};
    while (!stack.empty()) {
        Entry e = stack.back();
        stack.pop_back();
        GameObject& o = *e.o;
        if (!o.activeInHierarchy() || o.destroyed()) continue;
        int layer = o.hasOwnLayer() ? o.ownLayer() : e.layer;
        bool cut = false;
        for (auto& c : o.components())
            if (c->is<UIClip>() && c->isLive() && !static_cast<const UIClip&>(*c).screenRect().contains(screen))
                cut = true;
        // Nothing below a clip reaches past its edge.
        if (cut) continue;
        for (auto& c : o.components()) {
            if (!c->is<BoxCollider>() || !world.lookupComponent(c->id())) continue;
            const auto& box = static_cast<const BoxCollider&>(*c);
            if (!box.touchable || !box.containsPoint(p)) continue;
            const bool on = c->isLive();
            if (!on && !refusalOf(o)) continue;
            std::int32_t d = touchDepth(o);
            // A higher layer wins outright; within a layer the higher depth, and on a tie the
            // one later in the hierarchy, which is drawn later.
            Picked& best = on ? live : off;
            if (best.below(layer, d, true)) best = {&o, layer, d};
            break;
        }
        const auto& kids = o.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({it->get(), layer});
    }
}
}  // namespace

GameObject* pressTargetAt(World& w, Vec2 screen) {
    Picked live, off;
    pickBoth(w, screen, live, off);
    if (off.o && live.below(off.layer, off.depth, false)) return nullptr;
    return live.o;
}

GameObject* UiInput::pick(Vec2 screen) const {
    Picked live, off;
    pickBoth(m_world, screen, live, off);
    return live.o;
}

UIRefusedPress* UiInput::pickRefused(Vec2 screen) const {
    Picked live, off;
    pickBoth(m_world, screen, live, off);
    if (!off.o || !live.below(off.layer, off.depth, false)) return nullptr;
    return refusalOf(*off.o);
}

GameObject* UiInput::pressed() const { return m_world.pressHolder(); }

void UiInput::handle(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        // A handler of the last event may have hidden what the finger holds.
        m_world.losePressIfGone();
        switch (e.kind) {
            case InputEvent::Kind::PointerDown: {
                // A press that never saw its release (a lost pointer) is let go first, without a click.
                if (GameObject* old = pressed()) deliver(*old, [](Component& c) { c.OnPress(false); });
                m_world.holdPress(nullptr);
                m_dragging = false;
                m_downAt = m_last = e.pos;
                Picked live, off;
                pickBoth(m_world, e.pos, live, off);
                if (off.o && live.below(off.layer, off.depth, false)) {
                    if (UIRefusedPress* r = refusalOf(*off.o)) {
                        m_world.ensureStarted(*r);
                        r->OnRefusedPress();
                    }
                } else if (GameObject* o = live.o) {
                    m_world.holdPress(o);
                    deliver(*o, [](Component& c) { c.OnPress(true); });
                }
                break;
            }
            case InputEvent::Kind::PointerMove: {
                GameObject* o = pressed();
                if (!o) break;
                Vec2 from = m_last;
                m_last = e.pos;
                if (!m_dragging) {
                    Vec2 d = e.pos - m_downAt;
                    if (std::sqrt(d.x * d.x + d.y * d.y) <= dragThreshold) break;
                    m_dragging = true;
                    // The first drag carries all the way from the press, so a dragged object stays under the finger.
                    from = m_downAt;
                }
                Vec2 s = e.pos - from;
                if (s.x == 0 && s.y == 0) break;
                Vec2 delta{s.x, 0.f - s.y};  // screen y runs down, world y up (and no -0)
                deliver(*o, [delta](Component& c) { c.OnDrag(delta); });
                break;
            }
            case InputEvent::Kind::PointerUp: {
                GameObject* o = pressed();
                bool wasDrag = m_dragging;
                m_world.holdPress(nullptr);
                m_dragging = false;
                if (!o) break;
                ObjectId id = o->id();
                deliver(*o, [](Component& c) { c.OnPress(false); });
                if (wasDrag) break;
                GameObject* now = pick(e.pos);
                if (now && now->id() == id) deliver(*now, [](Component& c) { c.OnClick(); });
                break;
            }
            default: break;
        }
    }
}

namespace {
// An object's placement in the world, worked out from its parent's on the way down the tree; the
// same sums as GameObject::position(), lossyScale() and worldRotationZ(), done once per object.
struct Placed {
    Vec3 pos, scale;
    float rot;
    float alpha;  // product of the first widget's alpha of this object and every ancestor
    int layer;
    int clip;  // index into the frame's clip rectangles, -1 for none
};
struct DrawItem {
    int layer;
    float depth;
    std::uint32_t order;
    int clip;
    const Component* c;
    UIWidget::Placement at;  // widgets only
};
struct WalkEntry {
    GameObject* o;
    Placed parent;
};
}  // namespace

void renderUi(World& w, Renderer& r, Color clear) {
    // Kept between frames, so once they have grown a frame allocates nothing.
    static std::vector<DrawItem> items;
    static std::vector<WalkEntry> stack;
    static std::vector<ClipRect> clips;
    items.clear();
    stack.clear();
    clips.clear();
    r.beginFrame(clear);
    GameObject& root = w.root();
    Placed top{{0, 0, 0}, root.localScale, root.localRotation.z, 1, root.hasOwnLayer() ? root.ownLayer() : 0, -1};
    for (auto it = root.children().rbegin(); it != root.children().rend(); ++it) stack.push_back({it->get(), top});
    std::uint32_t order = 0;
    while (!stack.empty()) {
        WalkEntry e = stack.back();
        stack.pop_back();
        GameObject& o = *e.o;
        if (!o.activeInHierarchy() || o.destroyed()) continue;
        const Placed& p = e.parent;
        Placed self{p.pos + rotateZ(o.localPosition.scaled(p.scale), p.rot),
                    o.localScale.scaled(p.scale),
                    p.rot + o.localRotation.z,
                    p.alpha,
                    o.hasOwnLayer() ? o.ownLayer() : p.layer,
                    p.clip};
        for (auto& cp : o.components()) {
            if (!cp->is<UIClip>() || !cp->isLive()) continue;
            ClipRect rect = static_cast<const UIClip&>(*cp).screenRect(self.pos, self.scale);
            if (self.clip >= 0) rect = rect.cut(clips[static_cast<std::size_t>(self.clip)]);
            clips.push_back(rect);
            self.clip = static_cast<int>(clips.size()) - 1;
        }
        bool firstWidget = true;
        for (auto& cp : o.components()) {
            const Component* c = cp.get();
            if (c->is<UIWidget>()) {
                const auto& wd = static_cast<const UIWidget&>(*c);
                if (firstWidget && w.lookupComponent(c->id())) {
                    // Only the object's first widget fades what lies below it, as finalAlpha() reads it.
                    self.alpha = p.alpha * wd.color.a;
                    firstWidget = false;
                }
                if (!c->isLive()) continue;
                Vec2 s = worldToScreen(w, {self.pos.x, self.pos.y});
                Quad q{s.x, s.y, wd.width * self.scale.x, wd.height * self.scale.y, -self.rot};
                items.push_back({self.layer, float(wd.depth), order++, self.clip, c, {q, p.alpha * wd.color.a}});
            } else if (c->is<ParticleEmitter>() && c->isLive()) {
                items.push_back(
                    {self.layer, static_cast<const ParticleEmitter&>(*c).sortDepth(), order++, self.clip, c, {}});
            }
        }
        const auto& kids = o.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({it->get(), self});
    }
    // Layer, depth, then hierarchy order: a stable order without stable_sort's scratch buffer.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    int clip = -1;
    for (const DrawItem& it : items) {
        if (it.clip >= 0 && clips[static_cast<std::size_t>(it.clip)].empty()) continue;
        if (it.clip != clip) {
            clip = it.clip;
            r.setClip(clip >= 0 ? &clips[static_cast<std::size_t>(clip)] : nullptr);
        }
        if (it.c->is<UIWidget>()) static_cast<const UIWidget*>(it.c)->drawAt(r, it.at);
        else static_cast<const ParticleEmitter*>(it.c)->draw(r);
    }
    if (clip >= 0) r.setClip(nullptr);
}

void registerUiClasses() {
    const ClassInfo* classes[] = {
        &UIWidget::staticClass(),       &UITexture::staticClass(),     &UISprite::staticClass(),
        &UILabel::staticClass(),        &UIProgressBar::staticClass(), &UIButton::staticClass(),
        &UIEventTrigger::staticClass(), &UITweener::staticClass(),     &TweenPosition::staticClass(),
        &TweenRotation::staticClass(),  &TweenScale::staticClass(),    &TweenAlpha::staticClass(),
        &TweenWiggle::staticClass(),    &UIDragObject::staticClass(),  &ParticleEmitter::staticClass(),
        &AudioSource::staticClass(),    &UIWrapContent::staticClass(), &UIDragScrollView::staticClass(),
        &UIClip::staticClass(),         &Anchor::staticClass(),        &RoomFit::staticClass(),
        &UIHighlight::staticClass(),
    };
    for (const ClassInfo* c : classes) Registry::add(*c);
}

}  // namespace scrub
