/*
 * Walks the hierarchy depth first with an explicit stack, each entry carrying the clipping
 * inherited from its parent. An inactive or destroyed object is skipped together with everything
 * below it. The stack holds plain pointers, so visit must not free objects still waiting on it.
 */
#include "ui/clip_walk.hpp"

#include <vector>

#include "engine/world.hpp"
#include "ui/scroll.hpp"

namespace scrub {

void Clipping::add(const ClipRect& r) {
    clip = clipped ? clip.cut(r) : r;
    clipped = true;
}

void walkClipped(World& w, const std::function<void(GameObject&, const Clipping&)>& visit) {
    struct Entry {
        GameObject* o;
        Clipping clipping;
    };
    std::vector<Entry> stack{{&w.root(), {}}};
    while (!stack.empty()) {
        Entry e = stack.back();
        stack.pop_back();
        GameObject& o = *e.o;
        if (!o.activeInHierarchy() || o.destroyed()) continue;
        for (auto& c : o.components())
            if (c->is<UIClip>() && c->isLive()) e.clipping.add(static_cast<const UIClip&>(*c).screenRect());
        visit(o, e.clipping);
        const auto& kids = o.children();
        // Pushed last to first, so the first child is popped first and its whole subtree comes
        // before the next child.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({it->get(), e.clipping});
    }
}

}  // namespace scrub
