#pragma once
#include <string>

#include "platform/render.hpp"

namespace scrub {

// SDL_image's PNG encoder; the program installs it with setPngEncoder.
bool sdlSavePng(const Image& img, const std::string& path, std::string* error);

}  // namespace scrub
