#pragma once
#include <string>
#include <vector>

#include "engine/render.hpp"

namespace scrub {

class World;
class GameObject;

// The smallest side a finger can be sure to hit: about 9 mm on a 6-inch phone, in virtual pixels
// of the 720-high screen.
inline constexpr float kLeastTouchSide = 96;

// Something a tap can press now: an active object whose touchable collider is live, which answers
// a click (a button, or an event trigger with click events), and which a press reaches somewhere,
// as the input's own picking decides (not where a dim, a clip or another collider above takes it).
// Everything is measured at rest: a tween that plays once as at its end (a popup growing in, a bar
// sliding out), a pulse or other loop as at its start.
struct TouchTarget {
    // Another target that takes the presses on part of this one's box.
    struct Overlap {
        std::string path;
        ClipRect area;  // where the two boxes overlap
    };
    GameObject* object = nullptr;
    std::string path;  // as scripts name it: under its panel ("MainMenu/PlayButton"), else from the root
    ClipRect box;  // the collider on the screen, whole
    ClipRect reach;  // the smallest rectangle holding every point where a press reaches it
    bool listEntry = false;  // an entry of a scrolling list
    std::vector<Overlap> overlaps;
};

// Every touch target of the world, in the order of the hierarchy.
std::vector<TouchTarget> touchTargets(World& w);

// What is wrong with a target on a screen of that rectangle (virtual pixels): a side under
// kLeastTouchSide, a reach that leaves the screen, another target over part of it. Empty when
// nothing is.
std::string touchTargetFault(const TouchTarget& t, const ClipRect& screen);

// "130x96 at 575,312": the box's size and its top-left corner, in whole virtual pixels.
std::string describeBox(const ClipRect& r);

}  // namespace scrub
