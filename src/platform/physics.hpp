#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/registry.hpp"

namespace scrub {

// An axis-aligned box (after the object's turn) used for trigger contact and as a touch target.
class BoxCollider : public Component {
    SCRUB_COMPONENT(BoxCollider)
public:
    Vec3 center;
    Vec3 size{100, 100, 1};
    bool isTrigger = true;

    struct Box {
        Vec3 min, max;
    };
    Box worldBox() const;
    bool containsPoint(Vec2 worldXY) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Finds overlapping collider pairs once per physics step by sort-and-sweep along x.
class TriggerSystem {
public:
    struct Contact {
        BoxCollider* a;
        BoxCollider* b;
        bool entered;  // a new pair this step; otherwise it stays
    };
    void add(BoxCollider* c);
    void remove(BoxCollider* c);
    // Pairs overlapping now among enabled colliders of active objects where one is a trigger.
    const std::vector<Contact>& detect();
    std::size_t colliderCount() const { return m_colliders.size(); }

private:
    struct Item {
        float minX, maxX;
        BoxCollider::Box box;
        BoxCollider* c;
    };
    std::vector<BoxCollider*> m_colliders;
    std::vector<Item> m_items;
    std::vector<std::size_t> m_active;
    std::vector<Contact> m_contacts;
    std::unordered_set<std::uint64_t> m_previous, m_now;
};

}  // namespace scrub
