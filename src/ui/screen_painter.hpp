#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render.hpp"

namespace scrub {

class World;

// One frame's drawing calls, kept so that two frames can be compared and a frame replayed.
// Strings are kept in a pool reused from frame to frame, so a recorded frame allocates nothing
// once the pool has grown.
class DrawList final : public Renderer {
public:
    explicit DrawList(Renderer& sizes) : m_sizes(sizes) {}
    void clear();
    void beginFrame(Color clear) override;
    void drawPicture(const std::string& picture, const Quad& q, Color tint) override;
    void drawRect(const Quad& q, Color c) override;
    void setClip(const ClipRect* clip) override;
    void drawText(const std::string& text, int pointSize, const Quad& box, TextAlign align, Color c) override;
    void drawScaledText(const std::string& text, int pointSize, float scale, const Quad& box, TextAlign align,
                        Color c) override;
    bool makePicture(const std::string& picture, const Image& pixels) override {
        return m_sizes.makePicture(picture, pixels);
    }
    void dropPicture(const std::string& picture) override { m_sizes.dropPicture(picture); }
    bool pictureSize(const std::string& picture, int& w, int& h) override { return m_sizes.pictureSize(picture, w, h); }
    bool checkPicture(const std::string& picture, std::string& error) override {
        return m_sizes.checkPicture(picture, error);
    }
    bool textSize(const std::string& text, int pointSize, float boxWidth, TextAlign align, int& w, int& h) override {
        return m_sizes.textSize(text, pointSize, boxWidth, align, w, h);
    }
    void endFrame() override {}
    Image capture() override { return m_sizes.capture(); }
    ScreenView view() const override { return m_sizes.view(); }

    // Whether both lists would draw the same picture (the same calls with the same values).
    bool sameAs(const DrawList& other) const;
    // Where the pictures of the two lists can differ: every pixel outside it is drawn by the same
    // calls in the same order in both. Empty (w == 0) when nothing differs.
    PixelRect changedArea(const DrawList& other) const;
    // The same as at most `most` rectangles that do not overlap, so changes far apart are drawn
    // again apart; the count (0 when nothing differs). A whole screen is one rectangle.
    int changedAreas(const DrawList& other, PixelRect* out, int most) const;
    // A whole frame: begin, every call, end.
    void replay(Renderer& r) const;
    // Tells the renderer which pictures the calls will draw, so it can get them ready at once.
    void prepare(Renderer& r) const;
    // Only the calls, into a frame the caller began (and prepared).
    void replayCalls(Renderer& r) const;
    std::size_t size() const { return m_commands.size(); }
    // The virtual screen the calls are drawn on, which bounds the changed areas.
    void setScreen(int width, int height) {
        m_width = width;
        m_height = height;
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool sameScreen(const DrawList& o) const { return m_width == o.m_width && m_height == o.m_height; }
    Color clearColour() const { return m_clear; }

private:
    // A clip keeps its rectangle in q (cx, cy, w, h = x0, y0, x1, y1), pointSize 0 for none.
    enum class Kind : std::uint8_t { Picture, Rect, Text, Clip };
    struct Command {
        Kind kind;
        TextAlign align;
        int pointSize;
        std::uint32_t text;  // index into the pool
        Quad q;
        Color c;
        // What the call can cover on the screen: a rectangle of halfW x halfH about a point offX
        // along q's width from q's centre, turned by q.rotation about q's centre; none when
        // unknown, so a change of it counts as the whole screen.
        bool bounded = true;
        float halfW = 0, halfH = 0, offX = 0;
        float scale = 1;  // texts only
    };
    std::uint32_t keep(const std::string& s);
    // Calls changed between the lists, each given to changed; false when everything differs.
    template <class Fn>
    bool forEachChange(const DrawList& other, Fn&& changed) const;
    bool same(const Command& a, const DrawList& other, const Command& b) const;

    Renderer& m_sizes;
    int m_width = kDesignWidth, m_height = kDesignHeight;
    Color m_clear;
    bool m_begun = false;
    std::vector<Command> m_commands;
    std::vector<std::string> m_pool;
    std::uint32_t m_poolUsed = 0;
};

// Shows the world's UI on a renderer, drawing a frame only when its picture differs from the one
// on the screen: a still screen costs one pass over the scene and no drawing at all.
class ScreenPainter {
    static constexpr int kMostAreas = 8;

public:
    explicit ScreenPainter(Renderer& target);
    // Draws and finishes a frame when the picture changed (or after invalidate()); true when it did.
    // Either way the renderer's capture() then holds the current picture.
    bool paint(World& w, Color clear);
    // The next paint draws even if nothing changed (the target lost its picture).
    void invalidate() { m_valid = false; }
    std::uint64_t framesDrawn() const { return m_drawn; }
    // Frames drawn as an update of part of the screen (counted in framesDrawn too).
    std::uint64_t framesUpdated() const { return m_updated; }
    std::uint64_t framesSkipped() const { return m_skipped; }
    // Screen pixels drawn again over all frames drawn (a whole frame counts all of them).
    std::uint64_t pixelsDrawn() const { return m_pixels; }

private:
    Renderer& m_target;
    DrawList m_lists[2];
    int m_shown = 0;  // the list on the screen now
    bool m_valid = false;
    std::uint64_t m_drawn = 0, m_skipped = 0, m_updated = 0, m_pixels = 0;
};

}  // namespace scrub
