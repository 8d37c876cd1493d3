#pragma once
#include "engine/render.hpp"

namespace scrub {

// Takes every draw call and does nothing, so the frame's own work is what is measured.
class NullRenderer final : public Renderer {
public:
    void beginFrame(Color) override {}
    void drawPicture(const std::string&, const Quad&, Color) override { ++draws; }
    void drawRect(const Quad&, Color) override { ++draws; }
    void setClip(const ClipRect*) override {}
    void drawText(const std::string&, int, const Quad&, TextAlign, Color) override { ++draws; }
    bool pictureSize(const std::string&, int& w, int& h) override {
        w = h = 64;
        return true;
    }
    bool checkPicture(const std::string&, std::string&) override { return true; }
    void endFrame() override {}
    Image capture() override { return {}; }
    long draws = 0;
};

}  // namespace scrub
