#pragma once
#include <string>
#include <vector>

#include "engine/render.hpp"

namespace scrub {

class World;
class GameObject;

// A picture drawn now, and the most of the screen it covers while its own animations play.
struct ShownPicture {
    GameObject* object = nullptr;
    std::string picture;
    ClipRect box;  // virtual pixels of the screen, top-left origin
};

// Every texture drawn now (active, live, not wholly transparent) with one of the named pictures, in
// the order of the hierarchy. Its box reaches as far as it goes at the ends of the loops that move
// it (a to-and-fro move of its own, a pulse of it or of what carries it), cut by the clips above.
// A picture that turns round and round is taken unturned: only round ones are made to spin.
std::vector<ShownPicture> shownPictures(World& w, const std::vector<std::string>& pictures);

}  // namespace scrub
