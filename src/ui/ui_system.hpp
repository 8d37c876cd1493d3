#pragma once
#include <cstdint>
#include <vector>

#include "engine/input.hpp"

namespace scrub {

class World;
class Renderer;
class GameObject;
class UIRefusedPress;

// Layers the game draws and picks in (GameObject::setLayer): screens, then popups over them, one
// layer per place on the navigation stack, then full-screen overlays such as a playing video ad.
inline constexpr int kScreenLayer = 0;
inline constexpr int kPopupLayer = 100;
inline constexpr int kOverlayLayer = 10000;

// Pointer handling: press goes to the topmost enabled, touchable collider under the pointer (by
// layer, then drawing depth; never past the edge of a UIClip above it), drags go to the pressed
// object, release goes back to it, and a release on it without a drag is a click. The world keeps
// the pressed object, and lets go of it when it is switched off or destroyed (World::holdPress).
class UiInput {
public:
    explicit UiInput(World& w) : m_world(w) {}
    void handle(const std::vector<InputEvent>& events);
    // The object a press at this screen point would reach.
    GameObject* pick(Vec2 screen) const;
    // The answer to a press there that no live collider takes: the object whose switched-off
    // collider lies under the point above any live one (higher layer or depth; a tie goes to the
    // live one), when it carries a live UIRefusedPress. Null otherwise.
    UIRefusedPress* pickRefused(Vec2 screen) const;
    GameObject* pressed() const;
    // Movement in virtual pixels before a press counts as a drag rather than a click.
    float dragThreshold = 8;

private:
    World& m_world;
    Vec2 m_downAt, m_last;
    bool m_dragging = false;
};

// Where a press at this screen point goes, as UiInput decides it: the object of the topmost live
// touchable collider there, or null when there is none or a refused press lies above it.
GameObject* pressTargetAt(World& w, Vec2 screen);

// Draws every widget and particle effect of the active objects, by depth then hierarchy order.
void renderUi(World& w, Renderer& r, Color clear);

// Screen (virtual pixels, top-left origin, y down) to world (centre origin, y up) and back, on the
// world's screen.
Vec2 screenToWorld(const World& world, Vec2 s);
Vec2 worldToScreen(const World& world, Vec2 w);

// Makes the toolkit's classes known to scene files.
void registerUiClasses();

}  // namespace scrub
