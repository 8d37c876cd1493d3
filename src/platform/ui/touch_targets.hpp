#pragma once
#include <string>
#include <vector>

#include "platform/render.hpp"

namespace scrub {

class World;
class GameObject;

// The smallest side a finger can be sure to hit: about 9 mm on a 6-inch phone, in virtual pixels
// of the 720-high screen.
inline constexpr float kLeastTouchSide = 96;

// Something a tap can press now: an active object whose touchable collider is live and which
// answers a click (a button, or an event trigger with click events).
struct TouchTarget {
    GameObject* object = nullptr;
    std::string path;  // as scripts name it: under its panel ("MainMenu/PlayButton"), else from the root
    ClipRect box;      // the collider on the screen, whole, at rest (a pulse taken at its start)
    ClipRect reach;    // the part of it a touch can reach: the box cut by the clips above it
    bool listEntry = false;  // an entry of a scrolling list
};

// Every touch target of the world, in the order of the hierarchy; those a clip hides completely
// are left out.
std::vector<TouchTarget> touchTargets(World& w);

// What is wrong with a target on a screen of that rectangle (virtual pixels): a side under
// kLeastTouchSide, or a reach that leaves the screen. Empty when nothing is.
std::string touchTargetFault(const TouchTarget& t, const ClipRect& screen);

// "130x96 at 575,312": the box's size and its top-left corner, in whole virtual pixels.
std::string describeBox(const ClipRect& r);

}  // namespace scrub
