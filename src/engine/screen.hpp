#pragma once
#include <string>

#include "engine/render.hpp"

namespace scrub {

class World;

// A world's screen as captures see it: its size in pixels and its pixels. Screen(world()).width().
class Screen {
public:
    explicit Screen(World& w) : m_world(w) {}

    int width() const;
    int height() const;
    // Makes sure the current frame is drawn, also in runs that draw only on demand, so that
    // ReadPixels at its end shows it.
    void RequestFrame() const;
    // The whole screen of the last drawn frame, 24-bit RGB, at width() x height(); empty when
    // nothing has been drawn or there is no screen.
    Image ReadPixels() const;
    // A picture taken while the game runs, drawn by name as the art is; false when the screen
    // cannot draw such pictures (then the name draws nothing).
    bool MakePicture(const std::string& name, const Image& pixels) const;
    void DropPicture(const std::string& name) const;

private:
    Renderer* renderer() const;
    World& m_world;
};

}  // namespace scrub
