/*
 * Reads single pixels from packed RGB rows and makes narrower copies by averaging blocks of source
 * pixels.
 */
#include "engine/render.hpp"

#include <algorithm>

namespace scrub {

Color Image::at(int x, int y) const {
    // A buffer too short for the stated size reads as transparent black, just like a point
    // outside.
    if (x < 0 || y < 0 || x >= width || y >= height || rgb.size() < std::size_t(width) * height * 3)
        return Color{0, 0, 0, 0};
    const std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f};
}

Image Image::shrunkTo(int maxWidth) const {
    if (maxWidth <= 0 || width <= maxWidth || empty()) return *this;
    Image out;
    out.width = maxWidth;
    // Keeps the proportions, rounded to nearest: 100x75 shrunk to width 40 gets (3000 + 50) / 100
    // = 30 rows. A very flat image keeps at least one row.
    out.height = std::max(1, static_cast<int>((static_cast<long long>(height) * maxWidth + width / 2) / width));
    out.rgb.resize(std::size_t(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * height / out.height);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * height / out.height));
        for (int x = 0; x < out.width; ++x) {
            // Blocks meet without gap or overlap: from width 5 to 2, the columns cover 0-1 and
            // 2-4.
            const int x0 = static_cast<int>(static_cast<long long>(x) * width / out.width);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * width / out.width));
            unsigned sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c) sum[c] += rgb[(std::size_t(sy) * width + sx) * 3 + c];
            const unsigned n = unsigned((y1 - y0) * (x1 - x0));
            // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
            for (int c = 0; c < 3; ++c)
                out.rgb[(std::size_t(y) * out.width + x) * 3 + c] = std::uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace scrub
