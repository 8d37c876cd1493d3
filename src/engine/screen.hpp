#pragma once
#include <string>

#include "engine/render.hpp"

namespace scrub {

// The screen as captures see it: its size in pixels and its pixels.
struct Screen {
    static int width();
    static int height();
    // Makes sure the current frame is drawn, also in runs that draw only on demand, so that
    // ReadPixels at its end shows it.
    static void RequestFrame();
    // The whole screen of the last drawn frame, 24-bit RGB, at width() x height(); empty when
    // nothing has been drawn or there is no screen.
    static Image ReadPixels();
    // A picture taken while the game runs, drawn by name as the art is; false when the screen
    // cannot draw such pictures (then the name draws nothing).
    static bool MakePicture(const std::string& name, const Image& pixels);
    static void DropPicture(const std::string& name);
};

}  // namespace scrub
