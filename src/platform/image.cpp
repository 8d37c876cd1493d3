/*
 * Looks up one pixel in tightly packed RGB bytes.
 */
#include "platform/render.hpp"

namespace scrub {

Color Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgb.size() < std::size_t(width) * height * 3)
        return Color{0, 0, 0, 0};
    // At width 10, pixel (2, 1) starts at byte 36.
    const std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f};
}

}  // namespace scrub
