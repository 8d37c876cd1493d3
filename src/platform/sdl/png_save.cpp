/*
 * Wraps the image's own pixels in an SDL surface and has SDL_image write it as a PNG; failures
 * return false with an optional message.
 */
#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/png_save.hpp"

namespace scrub {

bool sdlSavePng(const Image& img, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot save '" + path + "': " + why;
        return false;
    };
    // Rows are unpadded, three bytes a pixel: 4x2 needs exactly 24 bytes.
    if (img.width <= 0 || img.height <= 0 || img.rgb.size() != std::size_t(img.width) * img.height * 3)
        return fail("the image is empty or its size does not match its pixels");
    // SDL only reads through this pointer while saving.
    void* pixels = const_cast<std::uint8_t*>(img.rgb.data());
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, img.width, img.height, 24, img.width * 3, SDL_PIXELFORMAT_RGB24);
    if (!s) return fail(SDL_GetError());
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    // Frees the surface only; the pixels still belong to img.
    SDL_FreeSurface(s);
    return ok || fail(IMG_GetError());
}

}  // namespace scrub
