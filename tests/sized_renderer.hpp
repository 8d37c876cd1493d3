#pragma once
#include <map>
#include <string>
#include <utility>

#include "engine/render.hpp"

namespace scrub::test {

// Draws nothing but knows the pixel size of the pictures it is told about, so fitting and
// pixel-perfect sizing can be checked without rasterising.
class SizedRenderer final : public Renderer {
public:
    std::map<std::string, std::pair<int, int>> sizes;
    void beginFrame(Color) override {}
    void drawPicture(const std::string&, const Quad&, Color) override {}
    void drawRect(const Quad&, Color) override {}
    void setClip(const ClipRect*) override {}
    void drawText(const std::string&, int, const Quad&, TextAlign, Color) override {}
    bool pictureSize(const std::string& p, int& w, int& h) override {
        auto it = sizes.find(p);
        if (it == sizes.end()) return false;
        w = it->second.first;
        h = it->second.second;
        return true;
    }
    bool checkPicture(const std::string&, std::string&) override { return true; }
    void endFrame() override {}
    Image capture() override { return {}; }
};

}  // namespace scrub::test
