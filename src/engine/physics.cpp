#include "engine/physics.hpp"

#include <algorithm>
#include <cmath>

namespace scrub {

static void bindBoxCollider(ClassBuilder<BoxCollider>& b) {
    b.field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size)
        .whenUnset([](BoxCollider& c) { c.fitWidget = true; })
        .field("isTrigger", &BoxCollider::isTrigger)
        .field("touchable", &BoxCollider::touchable)
        .field("fitWidget", &BoxCollider::fitWidget);
}
SCRUB_DEFINE_COMPONENT(BoxCollider, Component, bindBoxCollider)

void BoxCollider::Awake() {}
void BoxCollider::OnDestroy() {}

Vec3 BoxCollider::effectiveSize() const {
    if (!fitWidget) return size;
    Vec2 given;
    return gameObject().givenSize(given) ? Vec3{given.x, given.y, size.z} : size;
}

BoxCollider::Box BoxCollider::worldBox() const {
    const GameObject& o = gameObject();
    const Vec3 size = effectiveSize();
    Vec3 s, pos;
    float rot;
    const GameObject* p = o.parent();
    if (p && !p->parent()) {
        // Under the scene root, the usual case: the same sums and products as the general path,
        // without walking the chain three times.
        s = o.localScale.scaled(p->localScale);
        rot = 0;
        rot += o.localRotation.z;
        rot += p->localRotation.z;
        pos = o.localPosition.scaled(p->localScale);
    } else {
        s = o.lossyScale();
        rot = o.worldRotationZ();
        pos = o.position();
    }
    Vec3 c = pos + rotateZ(center.scaled(s), rot);
    float hx = std::fabs(size.x * s.x) * 0.5f, hy = std::fabs(size.y * s.y) * 0.5f, hz = std::fabs(size.z * s.z) * 0.5f;
    if (rot != 0) {
        float r = rot * 3.14159265358979f / 180.f;
        float cs = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
        float nx = cs * hx + sn * hy, ny = sn * hx + cs * hy;
        hx = nx;
        hy = ny;
    }
    return {{c.x - hx, c.y - hy, c.z - hz}, {c.x + hx, c.y + hy, c.z + hz}};
}

bool BoxCollider::containsPoint(Vec2 p) const {
    Box b = worldBox();
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}

void TriggerSystem::add(BoxCollider* c) {
    c->m_slot = static_cast<std::uint32_t>(m_items.size());
    c->m_added = static_cast<std::uint32_t>(m_added.size());
    m_items.push_back({{}, c->m_added, false, false});
    m_added.push_back(c);
    ++m_count;
}

void TriggerSystem::remove(BoxCollider* c) {
    if (c->m_added < m_added.size() && m_added[c->m_added] == c) {
        m_added[c->m_added] = nullptr;
        m_removed = true;
        --m_count;
    }
}

void TriggerSystem::compact() {
    std::erase_if(m_items, [this](const Item& i) { return m_added[i.added] == nullptr; });
    std::vector<std::uint32_t> moved(m_added.size());
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < m_added.size(); ++i) {
        if (!m_added[i]) continue;
        moved[i] = kept;
        m_added[kept] = m_added[i];
        m_added[kept]->m_added = kept;
        ++kept;
    }
    m_added.resize(kept);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_items[i].added = moved[m_items[i].added];
        m_added[m_items[i].added]->m_slot = static_cast<std::uint32_t>(i);
    }
    m_removed = false;
}

void TriggerSystem::sortItems() {
    // Insertion sort while the order is nearly right; a full sort once it is far off.
    std::size_t moves = 0, budget = m_items.size() * 8 + 64;
    for (std::size_t i = 1; i < m_items.size(); ++i) {
        if (m_items[i - 1].box.min.x <= m_items[i].box.min.x) continue;
        Item it = m_items[i];
        std::size_t j = i;
        while (j > 0 && m_items[j - 1].box.min.x > it.box.min.x) {
            m_items[j] = m_items[j - 1];
            --j;
            if (++moves > budget) break;
        }
        m_items[j] = it;
        if (moves > budget) {
            std::sort(m_items.begin(), m_items.end(),
                      [](const Item& a, const Item& b) { return a.box.min.x < b.box.min.x; });
            break;
        }
    }
    // Touching every collider again costs a cache miss each on large scenes; only when needed.
    if (moves > 0)
        for (std::size_t i = 0; i < m_items.size(); ++i)
            m_added[m_items[i].added]->m_slot = static_cast<std::uint32_t>(i);
}

const std::vector<TriggerSystem::Contact>& TriggerSystem::detect() {
    if (m_removed) compact();
    // The boxes are read in the colliders' order of addition, and the extent of the live ones
    // in y taken on the way: one pass over the colliders and their objects.
    float y0 = 0, y1 = 0, heights = 0;
    std::size_t live = 0;
    const std::size_t n = m_added.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Bound by memory on large scenes: fetch colliders and their objects ahead.
        if (i + 16 < n) __builtin_prefetch(m_added[i + 16]);
        if (i + 8 < n) __builtin_prefetch(&m_added[i + 8]->gameObject());
        BoxCollider* c = m_added[i];
        Item& it = m_items[c->m_slot];
        it.live = c->isLive();
        if (!it.live) continue;
        it.box = c->worldBox();
        it.trigger = c->isTrigger;
        if (live == 0 || it.box.min.y < y0) y0 = it.box.min.y;
        if (live == 0 || it.box.max.y > y1) y1 = it.box.max.y;
        heights += it.box.max.y - it.box.min.y;
        ++live;
    }
    sortItems();
    m_contacts.clear();
    m_now.clear();
    // Boxes are swept along x within horizontal strips about two boxes high, so the number of
    // boxes open at once stays small however far the scene spreads in y.
    float strip = live ? std::max(2.f * heights / static_cast<float>(live), 1e-3f) : 1.f;
    std::size_t strips = live ? std::min<std::size_t>(static_cast<std::size_t>((y1 - y0) / strip) + 1, live) : 1;
    strip = std::max((y1 - y0) / static_cast<float>(strips), 1e-3f);
    if (m_strips.size() < strips) m_strips.resize(strips);
    for (std::size_t k = 0; k < strips; ++k) m_strips[k].clear();
    const float perStrip = 1.f / strip;
    auto stripOf = [&](float y) {
        auto k = static_cast<std::size_t>(std::max(0.f, (y - y0) * perStrip));
        return std::min(k, strips - 1);
    };
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& it = m_items[i];
        if (!it.live) continue;
        std::size_t first = stripOf(it.box.min.y), last = stripOf(it.box.max.y);
        for (std::size_t s = first; s <= last; ++s) {
            auto& active = m_strips[s];
            std::size_t keep = 0;
            for (std::size_t k = 0; k < active.size(); ++k) {
                if (active[k].maxX < it.box.min.x) continue;  // fell behind the sweep line for good
                const Item& other = m_items[active[k].item];
                active[keep++] = active[k];
                const auto& a = it.box;
                const auto& b = other.box;
                if (a.min.y > b.max.y || b.min.y > a.max.y || a.min.z > b.max.z || b.min.z > a.max.z) continue;
                // A pair sharing several strips is reported in one of them only.
                if (stripOf(std::max(a.min.y, b.min.y)) != s) continue;
                if (!it.trigger && !other.trigger) continue;
                BoxCollider* c1 = m_added[other.added];
                BoxCollider* c2 = m_added[it.added];
                if (&c1->gameObject() == &c2->gameObject()) continue;
                if (c1->id() > c2->id()) std::swap(c1, c2);
                std::uint64_t key = (std::uint64_t(c1->id()) << 32) | c2->id();
                m_now.insert(key);
                m_contacts.push_back({c1, c2, !m_previous.count(key)});
            }
            active.resize(keep);
            active.push_back({it.box.max.x, static_cast<std::uint32_t>(i)});
        }
    }
    std::swap(m_previous, m_now);
    // Deliver in a stable order so runs repeat exactly.
    std::sort(m_contacts.begin(), m_contacts.end(), [](const Contact& x, const Contact& y) {
        return x.a->id() != y.a->id() ? x.a->id() < y.a->id() : x.b->id() < y.b->id();
    });
    return m_contacts;
}

std::vector<BoxCollider*> TriggerSystem::overlapping(const BoxCollider& c) const {
    std::vector<BoxCollider*> out;
    if (!c.isLive()) return out;
    const BoxCollider::Box box = c.worldBox();
    for (BoxCollider* other : m_added) {
        if (!other || other == &c || &other->gameObject() == &c.gameObject() || !other->isLive()) continue;
        if (!c.isTrigger && !other->isTrigger) continue;
        if (BoxCollider::overlap(box, other->worldBox())) out.push_back(other);
    }
    std::sort(out.begin(), out.end(), [](const BoxCollider* a, const BoxCollider* b) { return a->id() < b->id(); });
    return out;
}

}  // namespace scrub
