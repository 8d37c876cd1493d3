#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/math.hpp"

namespace scrub {

// The size every scene is laid out for. It is the safe area: always wholly on the screen, centred.
inline constexpr int kDesignWidth = 1280;
inline constexpr int kDesignHeight = 720;
// The screen shows more than the design size on its long side, up to 21:9 and 4:3; a screen shaped
// beyond those shows the extreme between bars.
inline constexpr int kWidestScreen = 1680;
inline constexpr int kTallestScreen = 960;

// The virtual screen an output of outW x outH pixels shows, and where it lies on the output. World
// and touch coordinates are virtual pixels; drawing maps them to output pixels, picking back.
struct ScreenView {
    int width = kDesignWidth, height = kDesignHeight;  // virtual pixels
    int outW = kDesignWidth, outH = kDesignHeight;  // output pixels
    float scale = 1, offX = 0, offY = 0;  // output = virtual * scale + offset
    static ScreenView fit(int outW, int outH);
    Vec2 toVirtual(Vec2 out) const { return {(out.x - offX) / scale, (out.y - offY) / scale}; }
    Vec2 toOutput(Vec2 v) const { return {v.x * scale + offX, v.y * scale + offY}; }
    // Whether output pixels lie outside the virtual screen (the shape is beyond 21:9 or 4:3).
    bool barred() const { return offX >= 0.5f || offY >= 0.5f; }
    // Where the design area lies on the virtual screen (its top-left corner).
    Vec2 designOrigin() const { return {(width - kDesignWidth) / 2.f, (height - kDesignHeight) / 2.f}; }
    bool operator==(const ScreenView&) const = default;
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3, rows top to bottom
    bool empty() const { return rgb.empty(); }
    // Pixel at (x, y) with y counted from the top.
    Color at(int x, int y) const;
    // A copy at most maxWidth wide (and as high as keeps the shape), each pixel the mean of those
    // it covers; the picture itself when it is that narrow already.
    Image shrunkTo(int maxWidth) const;
};

enum class TextAlign { Left, Center, Right };

// An area of the virtual screen in whole pixels, origin top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// One quad in screen space: virtual pixels, origin top-left, y down. A negative width or height
// mirrors the picture; rotation is in degrees, clockwise on screen, about the centre.
struct Quad {
    float cx = 0, cy = 0, w = 0, h = 0, rotation = 0;
};

// A rectangle of the screen (virtual pixels, top-left origin): x0 <= x < x1, y0 <= y < y1.
struct ClipRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool contains(Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
    ClipRect cut(const ClipRect& o) const {
        return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
    }
    bool operator==(const ClipRect&) const = default;
};

// Drawing surface. The game never includes a backend header; app/main.cpp picks one.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color clear) = 0;
    // How many areas beginUpdate takes at most.
    virtual int updateAreas() const { return 1; }
    // Starts a frame drawn over the last finished one that changes only the pixels inside the n
    // areas, which do not overlap: the caller makes the frame's calls once for each area, calling
    // nextUpdateArea() before each but the first. Each area is filled with clear first; drawing
    // outside it is cut away. False when this renderer cannot; the caller then draws a whole frame.
    virtual bool beginUpdate(const PixelRect* areas, int n, Color clear) {
        (void)areas;
        (void)n;
        (void)clear;
        return false;
    }
    virtual void nextUpdateArea() {}
    // Draws the named picture (assets/art/<name>.svg or .png) tinted by colour; alpha is clamped here.
    virtual void drawPicture(const std::string& picture, const Quad& q, Color tint) = 0;
    // The picture will be drawn so soon: a renderer may get it ready in the background.
    virtual void preparePicture(const std::string& picture, const Quad& q, Color tint) {
        (void)picture;
        (void)q;
        (void)tint;
    }
    virtual void drawRect(const Quad& q, Color c) = 0;
    // Cuts everything drawn from now on to the rectangle; null draws everywhere again. Each frame
    // begins without a clip. Every renderer that puts pixels anywhere must cut; only stand-ins
    // that draw nothing (benches, tests) may keep this empty default.
    virtual void setClip(const ClipRect* clip) { (void)clip; }
    virtual void drawText(const std::string& text, int pointSize, const Quad& box, TextAlign align, Color c) = 0;
    // Text of a widget drawn `scale` times its own size (a popup growing in): broken into lines as
    // in a box 1/scale as wide at pointSize, and drawn that much larger, so its lines stay the same.
    virtual void drawScaledText(const std::string& text, int pointSize, float scale, const Quad& box, TextAlign align,
                                Color c) {
        (void)scale;
        drawText(text, pointSize, box, align, c);
    }
    // The size in pixels of the text as drawText would draw it in a box of width boxWidth; false
    // when this renderer cannot tell (the text may then cover anything).
    virtual bool textSize(const std::string& text, int pointSize, float boxWidth, TextAlign align, int& w, int& h) {
        (void)text;
        (void)pointSize;
        (void)boxWidth;
        (void)align;
        (void)w;
        (void)h;
        return false;
    }
    // Makes the pixels drawable as the named picture (one taken while the game runs), replacing one
    // made so before; false when this renderer cannot draw such pictures.
    virtual bool makePicture(const std::string& picture, const Image& pixels) {
        (void)picture;
        (void)pixels;
        return false;
    }
    // Lets go of a picture made by makePicture.
    virtual void dropPicture(const std::string& picture) { (void)picture; }
    // The picture's own size in pixels; false when it cannot be found or read.
    virtual bool pictureSize(const std::string& picture, int& w, int& h) = 0;
    // Checks that a picture can be loaded; fills error when not.
    virtual bool checkPicture(const std::string& picture, std::string& error) = 0;
    // Finishes the frame (shows it in a window); the frame's pixels stay readable by capture().
    virtual void endFrame() = 0;
    // RGB copy of the last finished frame, at the output's size (view().outW x outH).
    virtual Image capture() = 0;
    // The whole screen in its own pixels (a window's drawable size, bars included).
    virtual void screenSize(int& w, int& h) const {
        w = view().outW;
        h = view().outH;
    }
    // How the virtual screen lies on this renderer's output.
    virtual ScreenView view() const { return {}; }
    // The last finished frame as the screen shows it, at screenSize().
    virtual Image captureScreen() { return capture(); }
};

// Saves the picture as PNG, encoded by the installed encoder (the program installs SDL_image's);
// with none installed, as in the game's tests, a plain encoder of our own stores it uncompressed.
// The file is written with writeFileAtomically.
bool savePng(const Image& img, const std::string& path, std::string* error = nullptr);
// Encodes a picture of matching size into PNG bytes; false with the reason in error.
using PngEncoder = bool (*)(const Image& img, std::string& bytes, std::string& error);
void setPngEncoder(PngEncoder encoder);

}  // namespace scrub
