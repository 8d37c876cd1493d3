#pragma once
#include <string>

#include "engine/render.hpp"

namespace scrub {

// SDL_image's PNG encoder; the program installs it with setPngEncoder.
bool sdlEncodePng(const Image& img, std::string& bytes, std::string& error);

}  // namespace scrub
