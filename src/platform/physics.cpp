/*
 * Finds which box colliders touch and which of those contacts are new. Each collider gives an
 * upright world box; detect sorts the boxes by their left edge and sweeps along x, so that only
 * boxes overlapping there are compared in y and z. The pairs of one pass are remembered for the
 * next, so detect should run once per step.
 */
#include "platform/physics.hpp"

#include <algorithm>
#include <cmath>

namespace scrub {

static void bindBoxCollider(ClassBuilder<BoxCollider>& b) {
    b.field("center", &BoxCollider::center).field("size", &BoxCollider::size).field("isTrigger", &BoxCollider::isTrigger);
}
SCRUB_DEFINE_COMPONENT(BoxCollider, Component, bindBoxCollider)

void BoxCollider::Awake() {}
void BoxCollider::OnDestroy() {}

BoxCollider::Box BoxCollider::worldBox() const {
    const GameObject& o = gameObject();
    Vec3 s = o.lossyScale();
    float rot = o.worldRotationZ();
    Vec3 c = o.position() + rotateZ(center.scaled(s), rot);
    // Half sizes are made positive, so a mirrored object (negative scale) still has min below max.
    float hx = std::fabs(size.x * s.x) * 0.5f, hy = std::fabs(size.y * s.y) * 0.5f, hz = std::fabs(size.z * s.z) * 0.5f;
    if (rot != 0) {
        float r = rot * 3.14159265358979f / 180.f;
        float cs = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
        // The upright box around the turned one: halves 2 and 1 turned by 90 degrees become 1 and
        // 2.
        float nx = cs * hx + sn * hy, ny = sn * hx + cs * hy;
        hx = nx;
        hy = ny;
    }
    return {{c.x - hx, c.y - hy, c.z - hz}, {c.x + hx, c.y + hy, c.z + hz}};
}

bool BoxCollider::containsPoint(Vec2 p) const {
    Box b = worldBox();
    // Depth is ignored and the edges count as inside.
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}

void TriggerSystem::add(BoxCollider* c) { m_colliders.push_back(c); }

void TriggerSystem::remove(BoxCollider* c) {
    auto it = std::find(m_colliders.begin(), m_colliders.end(), c);
    if (it != m_colliders.end()) {
        *it = m_colliders.back();
        // The last entry fills the gap, which changes the order; detect sorts anyway.
        m_colliders.pop_back();
    }
}

const std::vector<TriggerSystem::Contact>& TriggerSystem::detect() {
    m_items.clear();
    for (BoxCollider* c : m_colliders) {
        if (!c->isLive()) continue;
        auto box = c->worldBox();
        m_items.push_back({box.min.x, box.max.x, box, c});
    }
    std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) { return a.minX < b.minX; });
    m_contacts.clear();
    m_now.clear();
    m_active.clear();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& it = m_items[i];
        std::size_t keep = 0;
        for (std::size_t k = 0; k < m_active.size(); ++k) {
            const Item& other = m_items[m_active[k]];
            if (other.maxX < it.minX) continue;  // fell behind the sweep line for good
            m_active[keep++] = m_active[k];
            // At least one of the two has to be a trigger.
            if (!it.c->isTrigger && !other.c->isTrigger) continue;
            if (&it.c->gameObject() == &other.c->gameObject()) continue;
            const auto& a = it.box;
            const auto& b = other.box;
            if (a.min.y > b.max.y || b.min.y > a.max.y || a.min.z > b.max.z || b.min.z > a.max.z) continue;
            BoxCollider* first = other.c;
            BoxCollider* second = it.c;
            if (first->id() > second->id()) std::swap(first, second);
            // Smaller id first, so a pair has one key whichever box was met first: 3 and 7 give 3
            // in the high half and 7 in the low.
            std::uint64_t key = (std::uint64_t(first->id()) << 32) | second->id();
            m_now.insert(key);
            m_contacts.push_back({first, second, !m_previous.count(key)});
        }
        m_active.resize(keep);
        m_active.push_back(i);
    }
    // This pass becomes the previous one; a pair that parts and meets again counts as new.
    std::swap(m_previous, m_now);
    // Deliver in a stable order so runs repeat exactly.
    std::sort(m_contacts.begin(), m_contacts.end(), [](const Contact& x, const Contact& y) {
        return x.a->id() != y.a->id() ? x.a->id() < y.a->id() : x.b->id() < y.b->id();
    });
    return m_contacts;
}

}  // namespace scrub
