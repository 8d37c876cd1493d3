#include "engine/screen.hpp"

#include <algorithm>

#include "engine/world.hpp"

namespace scrub {

ScreenView ScreenView::fit(int outW, int outH) {
    ScreenView v;
    if (outW <= 0 || outH <= 0) return v;
    v.outW = outW;
    v.outH = outH;
    const long long w = outW, h = outH;
    // Rounded to even sizes, so the centred design area starts on a whole pixel.
    if (w * kDesignHeight >= h * kDesignWidth)
        v.width = static_cast<int>(std::min<long long>(kWidestScreen, (w * kDesignHeight + h) / (2 * h) * 2));
    else v.height = static_cast<int>(std::min<long long>(kTallestScreen, (h * kDesignWidth + w) / (2 * w) * 2));
    float sx = float(outW) / float(v.width), sy = float(outH) / float(v.height);
    // Inside the range the virtual screen covers the output, the rounding cut off at its edges;
    // beyond it the extreme shape fits inside, between bars.
    bool inRange = 3 * w >= 4 * h && 9 * w <= 21 * h;
    v.scale = inRange ? std::max(sx, sy) : std::min(sx, sy);
    v.offX = (float(outW) - float(v.width) * v.scale) / 2;
    v.offY = (float(outH) - float(v.height) * v.scale) / 2;
    return v;
}

Renderer* Screen::renderer() const { return m_world.services.renderer; }

int Screen::width() const {
    int w = kDesignWidth, h = kDesignHeight;
    if (Renderer* r = renderer()) r->screenSize(w, h);
    return w;
}

int Screen::height() const {
    int w = kDesignWidth, h = kDesignHeight;
    if (Renderer* r = renderer()) r->screenSize(w, h);
    return h;
}

void Screen::RequestFrame() const { m_world.RequestFrameDrawn(); }

Image Screen::ReadPixels() const {
    Renderer* r = renderer();
    return r ? r->captureScreen() : Image{};
}

bool Screen::MakePicture(const std::string& name, const Image& pixels) const {
    Renderer* r = renderer();
    return r && r->makePicture(name, pixels);
}

void Screen::DropPicture(const std::string& name) const {
    if (Renderer* r = renderer()) r->dropPicture(name);
}

}  // namespace scrub
