#pragma once
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/registry.hpp"

namespace scrub {

// An axis-aligned box (after the object's turn) used for trigger contact and as a touch target.
class BoxCollider final : public Component {
    SCRUB_COMPONENT(BoxCollider)
public:
    Vec3 center;
    Vec3 size{100, 100, 1};
    bool isTrigger = true;
    // Off for a trigger that must not catch presses meant for what carries it (a brush's head
    // under the dragged brush); it still takes part in trigger contact.
    bool touchable = true;
    // Width and height follow the object's first widget (a scene entry without a size asks for this).
    bool fitWidget = false;
    // The size in use: the widget's width and height when fitWidget, else size.
    Vec3 effectiveSize() const;

    struct Box {
        Vec3 min, max;
    };
    Box worldBox() const;
    bool containsPoint(Vec2 worldXY) const;
    static bool overlap(const Box& a, const Box& b) {
        return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
               a.min.z <= b.max.z && b.min.z <= a.max.z;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class TriggerSystem;
    // Place in the trigger system's sweep order and in its order of addition (small, so that a
    // collider fits one cache line).
    std::uint32_t m_slot = 0, m_added = 0;
};

// Finds overlapping collider pairs once per physics step by sort-and-sweep along x (within
// horizontal strips, so a scene spread out in y keeps few boxes open at once). The sweep
// order is kept from step to step: things move little between steps, so an insertion sort puts
// it right in close to linear time.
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
    std::size_t colliderCount() const { return m_count; }
    // The live colliders on other objects whose boxes overlap c's as they stand now, one of each
    // pair a trigger, in id order: the pairs the next detection would find for c. For questions
    // asked at input time, before the contact pass has seen this frame's moves.
    std::vector<BoxCollider*> overlapping(const BoxCollider& c) const;
    // Whether the two overlapped at the last detection.
    bool touching(const BoxCollider& a, const BoxCollider& b) const {
        std::uint64_t x = a.id(), y = b.id();
        if (x > y) std::swap(x, y);
        return m_previous.count((x << 32) | y) != 0;
    }

private:
    // A collider's box as of this step, in the sweep order (small: the sweep streams through it).
    struct Item {
        BoxCollider::Box box;
        std::uint32_t added;  // the collider's place in m_added
        bool live, trigger;
    };
    void sortItems();
    void compact();
    std::vector<Item> m_items;
    // The colliders in the order they were added (null once removed, until the next pass), which
    // is the order they lie in memory when a scene was built in one go: their boxes are read in
    // this order, not the sweep's.
    std::vector<BoxCollider*> m_added;
    std::size_t m_count = 0;
    bool m_removed = false;
    // The boxes of a strip that the sweep line may still meet, with their right edges at hand.
    struct Open {
        float maxX;
        std::uint32_t item;
    };
    std::vector<std::vector<Open>> m_strips;
    std::vector<Contact> m_contacts;
    std::unordered_set<std::uint64_t> m_previous, m_now;
};

}  // namespace scrub
