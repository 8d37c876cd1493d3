#pragma once
#include <cstdint>

#include "engine/registry.hpp"

namespace scrub {

// What Anchor and RoomFit share: a layout made when the object wakes or comes back on, and again
// in the first frame after the screen changes size or the layout's own settings change.
class ScreenLayout : public Component {
public:
    // Lays the object out for the screen as it is now.
    void layout();

protected:
    // Lays the object out for the screen of w, noting the settings it followed.
    virtual void layoutFor(const World& w) = 0;
    // Whether the settings differ from those the last layout followed.
    virtual bool settingsChanged() const = 0;
    // Moves the object by a shift in world units; its position is in its parent's.
    void moveBy(Vec2 shift);
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool stale() const;
    std::uint32_t m_screen = 0;
    bool m_laidOut = false;
};

// Keeps its object by an edge or a corner of the actual screen. The object's position is its place
// on the 1280x720 design screen, so its offset from that edge is the one it has there; on a screen
// that reaches past the design area on a side, the object moves with that edge (by half the extra
// width or height) and keeps the offset. Laid out when it wakes or comes back on, and again
// whenever the screen changes size or the edge is changed. Moves made meanwhile by anything else
// are kept. A tween that sets the object's own position undoes the shift: anchor a parent of what
// a tween moves.
class Anchor final : public ScreenLayout {
    SCRUB_COMPONENT(Anchor)
public:
    enum class Edge { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };
    Edge edge = Edge::Center;
    // How far the edge lies from where it lies on the design screen, on a screen of w x h virtual
    // pixels (world units, y up).
    static Vec2 shiftFor(Edge edge, int w, int h);

protected:
    void layoutFor(const World& w) override;
    bool settingsChanged() const override { return m_laidFor != edge; }

private:
    Vec2 m_shift;  // what the object's position holds of the shift now
    Edge m_laidFor = Edge::Center;
};

// Gives what is played with the room a taller screen has between the bars at its top and bottom:
// on the tallest screen (4:3, 1280x960) the object is tallScale times its size and moved by
// tallShift (world units, y up), on a screen between 16:9 and that in proportion to its extra
// height, at 16:9 and wider as it is. Laid out as an Anchor is; moves and turns made by anything
// else are kept, but a tween of the object's own scale would undo the growth.
class RoomFit final : public ScreenLayout {
    SCRUB_COMPONENT(RoomFit)
public:
    float tallScale = 1;
    Vec3 tallShift;
    // How far the screen has gone from 16:9 towards the tallest, 0 to 1.
    static float tallness(int h);

protected:
    void layoutFor(const World& w) override;
    bool settingsChanged() const override { return m_laidScale != tallScale || !(m_laidShift == tallShift); }

private:
    float m_scale = 1;  // what the object's scale holds of the growth now
    Vec3 m_shift;
    float m_laidScale = 1;
    Vec3 m_laidShift;
};

template <>
struct EnumTraits<Anchor::Edge> {
    static const EnumInfo& info();
};

}  // namespace scrub
