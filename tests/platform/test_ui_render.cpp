/*
 * Draws a small scene with the offscreen SDL renderer and compares single pixels with the expected
 * colours. The scene is loaded, stepped once, drawn with renderUi(), ended as a frame and then
 * captured. Scene positions count from the centre of the picture with y upwards, pixels from the
 * top left with y downwards.
 */
#include <gtest/gtest.h>

#include "support/probe.hpp"
#include "platform/sdl/sdl_renderer.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widgets.hpp"

using namespace scrub;

namespace {

// A tiny scene drawn headless through the real drawing code: depth order, alpha and mirroring.
const char* kFixture = R"({"objects": [
  {"name": "Back", "position": [-400, 0], "components": [{"type": "UITexture", "mainTexture": "white", "width": 200, "height": 200, "depth": 1, "color": [1, 0, 0, 1]}]},
  {"name": "Front", "position": [-400, 0], "components": [{"type": "UITexture", "mainTexture": "white", "width": 100, "height": 100, "depth": 2, "color": [0, 0, 1, 1]}]},
  {"name": "Under", "position": [-400, 0], "components": [{"type": "UITexture", "mainTexture": "white", "width": 300, "height": 300, "depth": 0, "color": [0, 1, 0, 1]}]},
  {"name": "Glass", "position": [0, 0], "components": [{"type": "UITexture", "mainTexture": "white", "width": 100, "height": 100, "depth": 5, "color": [1, 1, 1, 0.5]}]},
  {"name": "Faded", "position": [0, 200], "components": [{"type": "UITexture", "mainTexture": "white", "width": 100, "height": 100, "depth": 5, "color": [1, 1, 1, 1]}],
   "children": []},
  {"name": "Mirror", "position": [300, 0], "scale": [-1, 1, 1], "components": [{"type": "UITexture", "mainTexture": "split", "width": 200, "height": 100, "depth": 5}]}
]})";

TEST(UiRenderTest, HeadlessPictureHasTheExpectedColours) {
    std::string error;
    auto renderer = SdlRenderer::createOffscreen(std::string(SCRUB_SOURCE_DIR) + "/tests/fixtures", &error);
    ASSERT_TRUE(renderer) << error;
    World world;
    // The world keeps a raw pointer. The renderer is declared before the world and so is destroyed
    // after it.
    world.services.renderer = renderer.get();
    SceneLoader loader(world);
    ASSERT_TRUE(loader.loadSceneText(kFixture, "fixture.json")) << loader.error();
    // Alpha past 1 in the model draws as fully opaque; the drawing clamps, the widget keeps it.
    world.find("/Faded")->GetComponent<UITexture>()->setAlpha(3.0f);
    world.step(1.0 / 60);
    renderUi(world, *renderer, {0, 0, 0, 1});
    renderer->endFrame();
    Image img = renderer->capture();
    ASSERT_EQ(img.width, 1280);

    // A scene position (x, y) lands on pixel (640 + x, 360 - y): Faded at (0, 200) is centred on
    // (640, 160).
    struct Probe {
        const char* what;
        int x, y;
        Color want;
    };
    // The stacked squares reach 50, 100 and 150 pixels from (240, 360), so 75 to the left is past
    // blue but on red, and 130 is on green alone. The fixture lists them out of depth order: drawn
    // as listed, green would cover the other two.
    const Probe probes[] = {
        {"highest depth on top", 240, 360, {0, 0, 1, 1}},
        {"middle depth between", 240 - 75, 360, {1, 0, 0, 1}},
        {"lowest depth at the edge", 240 - 130, 360, {0, 1, 0, 1}},
        {"half alpha over black", 640, 360, {0.5f, 0.5f, 0.5f, 1}},
        {"alpha above one clamps", 640, 160, {1, 1, 1, 1}},
        {"mirrored: the right half shows red", 940 + 50, 360, {1, 0, 0, 1}},
        {"mirrored: the left half shows blue", 940 - 50, 360, {0, 0, 1, 1}},
        {"background", 20, 20, {0, 0, 0, 1}},
    };
    for (auto& p : probes) {
        Color c = img.at(p.x, p.y);
        // The tolerance is about 20 steps of 255, which leaves room for rounding in the blend.
        EXPECT_NEAR(c.r, p.want.r, 0.08) << p.what;
        EXPECT_NEAR(c.g, p.want.g, 0.08) << p.what;
        EXPECT_NEAR(c.b, p.want.b, 0.08) << p.what;
    }
    EXPECT_FLOAT_EQ(world.find("/Faded")->GetComponent<UITexture>()->alpha(), 3.0f);
}

}  // namespace
