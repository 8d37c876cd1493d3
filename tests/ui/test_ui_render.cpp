/*
 * Checks what UI drawing puts on the screen, and how little ScreenPainter draws again when a scene
 * changes. Two renderers serve this: an offscreen SdlRenderer whose captured pixels are compared,
 * and FrameCounter, which draws nothing and only counts calls or answers size questions. The scene
 * tests share one path: set the world's renderer, load a JSON scene, step the world, paint, then
 * look at the pixels or counters. The area tests skip the world, fill two DrawList objects by hand
 * as the frames before and after, and ask the second what differs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "backends/sdl/sdl_renderer.hpp"
#include "support/probe.hpp"
#include "support/test_world.hpp"
#include "ui/particles.hpp"
#include "ui/screen_painter.hpp"
#include "ui/tween.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"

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
    world.services.renderer = renderer.get();
    SceneLoader loader(world);
    ASSERT_TRUE(loader.loadSceneText(kFixture, "fixture.json")) << loader.error();
    // Alpha past 1 in the model draws as fully opaque; the drawing clamps, the widget keeps it.
    world.find("/Faded")->GetComponent<UITexture>()->setAlpha(3.0f);
    world.step(1.0 / 60);
    renderUi(world, *renderer, {0, 0, 0, 1});
    renderer->endFrame();
    Image img = renderer->capture();
    // The probes below are pixel positions laid out for this width, so another size ends the test
    // here instead of giving misleading colours.
    ASSERT_EQ(img.width, 1280);

    struct Probe {
        const char* what;
        int x, y;
        Color want;
    };
    // Scene positions count from the screen centre with y upwards, pixels from the top left: x
    // -400 becomes 640 - 400 = 240, and y 200 becomes 360 - 200 = 160. The three stacked squares
    // reach 50, 100 and 150 px from x 240, so the offsets 0, 75 and 130 each hit a different one.
    // The mirrored picture is 200 wide around 940, so 50 px to either side is the middle of a
    // half; without the negative scale its two colours would be swapped.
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
    // The tolerance of 0.08 is about 20 steps of a 0 to 255 channel, enough for blending and
    // rounding but far less than the gap between any two expected values. Alpha is not compared.
    for (auto& p : probes) {
        Color c = img.at(p.x, p.y);
        EXPECT_NEAR(c.r, p.want.r, 0.08) << p.what;
        EXPECT_NEAR(c.g, p.want.g, 0.08) << p.what;
        EXPECT_NEAR(c.b, p.want.b, 0.08) << p.what;
    }
    EXPECT_FLOAT_EQ(world.find("/Faded")->GetComponent<UITexture>()->alpha(), 3.0f);
}

}  // namespace

// ---------------------------------------------------------------- drawing only what changed

namespace {

// Counts the frames that reach it.
class FrameCounter final : public Renderer {
public:
    // A frame counts when beginFrame is called, so a frame the painter skips must not reach
    // beginFrame at all.
    int frames = 0, draws = 0;
    void beginFrame(Color) override { ++frames; }
    void drawPicture(const std::string&, const Quad&, Color) override { ++draws; }
    void drawRect(const Quad&, Color) override { ++draws; }
    void drawText(const std::string&, int, const Quad&, TextAlign, Color) override { ++draws; }
    // Every name is known and 64 by 64, so no picture files are needed.
    bool pictureSize(const std::string&, int& w, int& h) override {
        w = h = 64;
        return true;
    }
    // Texts 10 px wide a letter and 20 px high, when it is told to know them.
    bool knowsTexts = false;
    // The size is filled in even when the answer is false, so a caller has to go by the return
    // value. "Hi" gives 20 by 20 and "Hello" 50 by 20, whatever the font size or box width.
    bool textSize(const std::string& text, int, float, TextAlign, int& w, int& h) override {
        w = 10 * int(text.size());
        h = 20;
        return knowsTexts;
    }
    bool checkPicture(const std::string&, std::string&) override { return true; }
    void endFrame() override {}
    // The image is empty, so tests that compare pixels need the SDL renderer instead.
    Image capture() override { return {}; }
};

// Nothing here moves by itself: the tween is disabled and the emitter waits until a test sets emit
// or calls Burst. The inactive object is there to be switched on, and the child to show that a
// change of its parent reaches it.
const char* kStill = R"({"objects": [
  {"name": "Back", "components": [{"type": "UITexture", "mainTexture": "white", "width": 1280, "height": 720}]},
  {"name": "Sprite", "position": [-300, 0], "components": [{"type": "UISprite", "spriteName": "split", "depth": 1}]},
  {"name": "Label", "position": [0, 200], "components": [{"type": "UILabel", "text": "Hello", "depth": 2}]},
  {"name": "Bar", "position": [0, -200], "components": [{"type": "UIProgressBar", "depth": 2}]},
  {"name": "Parent", "position": [300, 0], "components": [{"type": "UITexture", "mainTexture": "white", "depth": 3}],
   "children": [{"name": "Child", "position": [50, 0], "components": [{"type": "UITexture", "mainTexture": "split", "depth": 4}]}]},
  {"name": "Fade", "position": [0, 0], "components": [{"type": "UITexture", "mainTexture": "white", "depth": 5},
     {"type": "TweenAlpha", "from": 1, "to": 0.2, "duration": 0.5, "enabled": false}]},
  {"name": "Sparks", "components": [{"type": "ParticleEmitter", "picture": "white", "rate": 240, "lifetime": 0.3}]},
  {"name": "Duck", "position": [-500, -250], "components": [{"type": "UITexture", "mainTexture": "white", "depth": 6},
     {"type": "BoxCollider"}, {"type": "UIDragObject"}]},
  {"name": "Off", "active": false, "components": [{"type": "UITexture", "mainTexture": "white", "depth": 7}]}
]})";

// The painter keeps to the screen it is given, so screen is declared first and built first. The
// render hook captures this, so an instance must stay where it was made and not be copied or
// moved.
struct PaintedScene : test::TestWorld {
    FrameCounter screen;
    ScreenPainter painter{screen};
    PaintedScene() {
        world.services.renderer = &screen;
        world.renderHook = [this] { painter.paint(world, {0, 0, 0, 1}); };
        // A gtest ASSERT returns from the function it is in, which a constructor does not allow.
        // With EXPECT a failed load is reported and the test body still runs.
        EXPECT_TRUE(loadScene(kStill));
    }
    // Frames drawn over the next n frames.
    int drawnIn(int n) {
        // Taking the difference lets a test ask several times in a row without resetting the
        // counter.
        int before = screen.frames;
        frames(n);
        return screen.frames - before;
    }
    template <class T>
    T* get(const char* path) {
        // The path must name an object in the scene, as the result of find is used without a
        // check.
        return world.find(path)->GetComponent<T>();
    }
};

TEST(ScreenPainterTest, AStillScreenDrawsOnceAndThenNothing) {
    PaintedScene s;
    // The first frame has no earlier one to be compared with, so it is drawn even though nothing
    // changed.
    EXPECT_EQ(s.drawnIn(1), 1);
    EXPECT_EQ(s.drawnIn(120), 0);
    // The frame that was drawn is not counted as skipped: 121 frames were run and 120 skipped.
    EXPECT_EQ(s.painter.framesSkipped(), 120u);
    s.painter.invalidate();
    // One invalidate is used up by one drawn frame; the other four are skipped again.
    EXPECT_EQ(s.drawnIn(5), 1);
}

TEST(ScreenPainterTest, EveryKindOfChangeDrawsAFrame) {
    struct Case {
        const char* what;
        std::function<void(PaintedScene&)> change;
    };
    // The changes go straight to the objects and widgets, and none of them tells the painter. It
    // has to notice each one by itself, so a new drawable property deserves a case here.
    const Case cases[] = {
        {"position", [](PaintedScene& s) { s.world.find("/Sprite")->localPosition.x += 1; }},
        {"parent's turn moves the child", [](PaintedScene& s) { s.world.find("/Parent")->localRotation.z = 10; }},
        {"parent's scale",
         [](PaintedScene& s) {
             s.world.find("/Parent")->localScale = {2, 2, 1};
         }},
        {"colour", [](PaintedScene& s) { s.get<UITexture>("/Back")->color.g = 0.5f; }},
        {"alpha", [](PaintedScene& s) { s.get<UITexture>("/Parent")->setAlpha(0.5f); }},
        {"size", [](PaintedScene& s) { s.get<UITexture>("/Back")->width = 1000; }},
        {"depth", [](PaintedScene& s) { s.get<UISprite>("/Sprite")->depth = 9; }},
        {"texture", [](PaintedScene& s) { s.get<UITexture>("/Parent")->setPicture("split"); }},
        {"sprite", [](PaintedScene& s) { s.get<UISprite>("/Sprite")->spriteName = "white"; }},
        {"mirroring", [](PaintedScene& s) { s.get<UISprite>("/Sprite")->flipX = true; }},
        {"text", [](PaintedScene& s) { s.get<UILabel>("/Label")->text = "Hello!"; }},
        {"font size", [](PaintedScene& s) { s.get<UILabel>("/Label")->fontSize = 40; }},
        {"progress", [](PaintedScene& s) { s.get<UIProgressBar>("/Bar")->setValue(0.5f); }},
        {"object switched on", [](PaintedScene& s) { s.world.find("/Off")->SetActive(true); }},
        {"object switched off", [](PaintedScene& s) { s.world.find("/Parent/Child")->SetActive(false); }},
        {"widget switched off", [](PaintedScene& s) { s.get<UILabel>("/Label")->setEnabled(false); }},
        {"object created",
         [](PaintedScene& s) { s.world.createObject("New")->AddComponent<UITexture>()->mainTexture.name = "white"; }},
        {"object destroyed", [](PaintedScene& s) { s.world.Destroy(s.world.find("/Sprite")); }},
    };
    // Each case gets a scene of its own, so one change cannot hide or cause the drawing of the
    // next.
    for (const Case& c : cases) {
        PaintedScene s;
        s.frames(3);
        // Proves the scene is at rest first; otherwise the frame counted after the change could
        // have another cause.
        ASSERT_EQ(s.drawnIn(3), 0) << c.what;
        c.change(s);
        EXPECT_EQ(s.drawnIn(1), 1) << c.what;
        // A change must be drawn once and then count as the current state, not keep the screen
        // redrawing.
        EXPECT_EQ(s.drawnIn(3), 0) << c.what << ": still again afterwards";
    }
}

TEST(ScreenPainterTest, MovingThingsDrawEveryFrameWhileTheyMoveOnly) {
    PaintedScene s;
    s.frames(2);
    // A tween draws each of its frames, then the screen is still.
    s.get<TweenAlpha>("/Fade")->PlayForward();
    // At 60 frames a second the 0.5 s tween lasts 30 frames. These 20 lie inside it, and the 20
    // that follow run past its end.
    EXPECT_EQ(s.drawnIn(20), 20);
    s.frames(20);
    EXPECT_EQ(s.drawnIn(10), 0) << "the tween has ended";
    // Emitting particles draw while they live.
    s.get<ParticleEmitter>("/Sparks")->emit = true;
    // A rate of 240 a second is 4 new particles in each 1/60 s frame, so there is something new to
    // show from the first frame on.
    EXPECT_EQ(s.drawnIn(10), 10);
    s.get<ParticleEmitter>("/Sparks")->emit = false;
    // Particles live 0.3 s, or 18 frames, so 30 frames outlast the ones emitted last. The burst
    // below relies on the same numbers: 5 frames fall within its life and 30 go past it.
    s.frames(30);
    EXPECT_EQ(s.drawnIn(10), 0) << "the last particle has faded";
    s.get<ParticleEmitter>("/Sparks")->Burst(3);
    EXPECT_EQ(s.drawnIn(5), 5);
    s.frames(30);
    EXPECT_EQ(s.drawnIn(10), 0) << "the burst has faded";
    // A drag draws the frames where the finger moves the duck, and none while it is held still.
    GameObject* duck = s.world.find("/Duck");
    Vec3 at = duck->position();
    s.press(at);
    s.frames(1);
    s.moveTo(at + Vec3{200, 100, 0}, 10);
    // Counting begins with the second move, when the drag is already under way. The counter is
    // read directly because moveTo runs its 10 frames itself.
    int before = s.screen.frames;
    s.moveTo(at + Vec3{400, 100, 0}, 10);
    EXPECT_EQ(s.screen.frames - before, 10);
    EXPECT_EQ(s.drawnIn(5), 0) << "held still";
    s.release();
}

// The picture the renderer gives back after a frame that was not drawn is the current one.
TEST(ScreenPainterTest, CaptureAfterASkippedFrameShowsTheCurrentPicture) {
    std::string error;
    auto renderer = SdlRenderer::createOffscreen(std::string(SCRUB_SOURCE_DIR) + "/tests/fixtures", &error);
    ASSERT_TRUE(renderer) << error;
    World world;
    world.services.renderer = renderer.get();
    SceneLoader loader(world);
    ASSERT_TRUE(loader.loadSceneText(kFixture, "fixture.json")) << loader.error();
    ScreenPainter painter(*renderer);
    world.step(1.0 / 60);
    // There is no render hook here, so the test steps and paints by hand. The result of paint says
    // whether a frame was drawn.
    ASSERT_TRUE(painter.paint(world, {0, 0, 0, 1}));
    Image first = renderer->capture();
    world.step(1.0 / 60);
    EXPECT_FALSE(painter.paint(world, {0, 0, 0, 1}));
    EXPECT_EQ(renderer->capture().rgb, first.rgb);
    // The glass was half transparent white, grey over the black background; opaque red at the same
    // pixel, the screen centre, shows that the new frame was really drawn.
    world.find("/Glass")->GetComponent<UITexture>()->color = {1, 0, 0, 1};
    world.step(1.0 / 60);
    EXPECT_TRUE(painter.paint(world, {0, 0, 0, 1}));
    Image changed = renderer->capture();
    EXPECT_NEAR(changed.at(640, 360).r, 1, 0.05);
    EXPECT_NEAR(changed.at(640, 360).g, 0, 0.05);
    // No step lies between these two paints, so the list drawn last is compared with an identical
    // one.
    EXPECT_FALSE(painter.paint(world, {0, 0, 0, 1}));
    EXPECT_EQ(renderer->capture().rgb, changed.rgb);
}

}  // namespace

namespace {

TEST(ScreenPainterTest, TheChangedAreaCoversWhatMovedAndNothingElse) {
    FrameCounter sizes;
    DrawList before(sizes), after(sizes);
    // Quads are given as centre x, centre y, width, height and rotation in degrees. Clearing first
    // lets the same list be filled again for the next comparison.
    auto frame = [](DrawList& d, float duckX, const char* text, bool extra) {
        d.clear();
        d.beginFrame({0, 0, 0, 1});
        d.drawPicture("back", {640, 360, 1280, 720, 0}, {1, 1, 1, 1});
        d.drawPicture("duck", {duckX, 300, 100, 50, 0}, {1, 1, 1, 1});
        d.drawText(text, 30, {640, 100, 400, 40, 0}, TextAlign::Center, {1, 1, 1, 1});
        if (extra) d.drawRect({1000, 600, 20, 20, 45}, {1, 0, 0, 1});
    };
    frame(before, 200, "Hi", false);
    frame(after, 200, "Hi", false);
    // An area of width 0 stands for no change.
    EXPECT_EQ(after.changedArea(before).w, 0) << "nothing changed";
    frame(after, 260, "Hi", false);
    PixelRect moved = after.changedArea(before);
    // Old place 150..250, new 210..310, rows 275..325, with a margin of a pixel or two.
    EXPECT_LE(moved.x, 150);
    EXPECT_GE(moved.x, 146);
    EXPECT_GE(moved.x + moved.w, 310);
    EXPECT_LE(moved.x + moved.w, 314);
    EXPECT_LE(moved.y, 275);
    EXPECT_GE(moved.y + moved.h, 325);
    EXPECT_LE(moved.h, 56);
    // The duck is back at 200, so the added square is the only difference from the frame before.
    frame(after, 200, "Hi", true);
    PixelRect added = after.changedArea(before);
    // A square turned 45 degrees reaches 14.1 px from its centre.
    EXPECT_NEAR(added.x, 1000 - 14.1 - 2, 1.5);
    EXPECT_NEAR(added.w, 28.3 + 4, 2.5);
    // sizes does not know texts here, so how far either text reaches cannot be told.
    frame(after, 200, "Hello", false);
    PixelRect text = after.changedArea(before);
    EXPECT_EQ(text.w, kDesignWidth) << "a text of unknown size redraws the whole screen";
    EXPECT_EQ(text.h, kDesignHeight);
}

// Changes far apart are drawn again apart, near ones together, and never more areas than asked
// for; the areas do not overlap and cover every change.
TEST(ScreenPainterTest, ChangesFarApartAreSeparateAreas) {
    FrameCounter sizes;
    auto frame = [](DrawList& d, std::initializer_list<float> xs, float shift) {
        d.clear();
        d.beginFrame({0, 0, 0, 1});
        d.drawPicture("back", {640, 360, 1280, 720, 0}, {1, 1, 1, 1});
        for (float x : xs) d.drawPicture("duck", {x + shift, 300, 40, 40, 0}, {1, 1, 1, 1});
    };
    // Only x is checked, which is enough because all the ducks lie in the same rows.
    auto covers = [](const PixelRect& a, float x0, float x1) { return a.x <= x0 && a.x + a.w >= x1; };
    DrawList before(sizes), after(sizes);
    PixelRect areas[8];
    frame(before, {100, 1100}, 0);
    // A duck 40 wide at 100 covers 80..120 before and 85..125 after the shift, so its change is
    // 80..125. The limit of 50 on the width below leaves 5 px for the margin.
    frame(after, {100, 1100}, 5);
    ASSERT_EQ(after.changedAreas(before, areas, 8), 2);
    // The order of the areas is not part of what is tested, so they are sorted before being told
    // apart.
    std::sort(areas, areas + 2, [](const PixelRect& a, const PixelRect& b) { return a.x < b.x; });
    EXPECT_TRUE(covers(areas[0], 80, 125));
    EXPECT_LE(areas[0].w, 50);
    EXPECT_TRUE(covers(areas[1], 1080, 1125));
    EXPECT_EQ(after.changedAreas(before, areas, 1), 1) << "one area when only one is taken";
    EXPECT_TRUE(covers(areas[0], 80, 1125));
    // The changes are now 80..125 and 110..155, which overlap.
    frame(before, {100, 130}, 0);
    frame(after, {100, 130}, 5);
    EXPECT_EQ(after.changedAreas(before, areas, 8), 1) << "near changes are one area";
    frame(before, {100, 300, 500, 700, 900, 1100}, 0);
    frame(after, {100, 300, 500, 700, 900, 1100}, 5);
    // Six separate changes have to share three areas, so some must be joined across the unchanged
    // gaps between them.
    int n = after.changedAreas(before, areas, 3);
    ASSERT_EQ(n, 3);
    for (float x : {100, 300, 500, 700, 900, 1100})
        EXPECT_TRUE(std::any_of(areas, areas + n, [&](const PixelRect& a) { return covers(a, x - 20, x + 25); })) << x;
    // Each pair is compared once. Areas may touch but not overlap; with the ducks in one row,
    // being apart in x is what is expected of them.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            EXPECT_TRUE(areas[i].x + areas[i].w <= areas[j].x || areas[j].x + areas[j].w <= areas[i].x) << i << " " << j;
    // A list compared with itself has no areas, not one empty area.
    EXPECT_EQ(after.changedAreas(after, areas, 8), 0);
}

// A text of known size changes only where it is drawn: placed in its box by its alignment (the
// box is 400 wide at x 440..840, 40 high at y 80..120; the texts are 20 high), turned with the box.
TEST(ScreenPainterTest, AChangedTextCoversItsOwnSize) {
    FrameCounter sizes;
    sizes.knowsTexts = true;
    struct Case {
        TextAlign align;
        float rotation;
        // Centred, the 50 px text covers 640 - 25 to 640 + 25; left and right it starts or ends at
        // the box edge. Turned by 90 degrees its width and height change places: 20 wide around
        // 640 and 50 high around 100. "Hi" lies within "Hello" in each case, so the longer text
        // alone sets the range.
        float x0, x1, y0, y1;  // what the change of "Hi" (20 px) to "Hello" (50 px) covers
    } cases[] = {
        {TextAlign::Center, 0, 615, 665, 90, 110},
        {TextAlign::Left, 0, 440, 490, 90, 110},
        {TextAlign::Right, 0, 790, 840, 90, 110},
        {TextAlign::Center, 90, 630, 650, 75, 125},
    };
    for (const Case& c : cases) {
        DrawList before(sizes), after(sizes);
        auto frame = [&c](DrawList& d, const char* text, float alpha) {
            d.clear();
            d.beginFrame({0, 0, 0, 1});
            d.drawText(text, 30, {640, 100, 400, 40, c.rotation}, c.align, {1, 1, 1, alpha});
        };
        frame(before, "Hi", 1);
        frame(after, "Hello", 1);
        PixelRect area = after.changedArea(before);
        // The checks below carry no message of their own; this adds the case to their failures
        // until the end of the loop body.
        SCOPED_TRACE(testing::Message() << "align " << int(c.align) << ", turned " << c.rotation);
        // About 2 px of margin is expected on each side, and 1.5 allows for rounding to whole
        // pixels.
        EXPECT_NEAR(area.x, c.x0 - 2, 1.5);
        EXPECT_NEAR(area.x + area.w, c.x1 + 2, 1.5);
        EXPECT_NEAR(area.y, c.y0 - 2, 1.5);
        EXPECT_NEAR(area.y + area.h, c.y1 + 2, 1.5);
        // Shown from nothing (fully faded before): only where it is now.
        frame(before, "Hello", 0);
        // after still holds "Hello" at full alpha. The 6 px leave room for the margins, so the
        // limit is 56 for the level texts and 26 for the turned one.
        EXPECT_LE(after.changedArea(before).w, c.x1 - c.x0 + 6);
    }
}

// Frames drawn as updates of part of the screen look as the whole frame drawn afresh would.
TEST(ScreenPainterTest, UpdatedFramesMatchWholeFrames) {
    std::string error;
    auto window = SdlRenderer::createOffscreen(std::string(SCRUB_SOURCE_DIR) + "/tests/fixtures", &error);
    ASSERT_TRUE(window) << error;
    // Drawing only part of the screen has to be allowed on the renderer; the count of updated
    // frames further down depends on it.
    window->allowUpdates(true);
    World world;
    world.services.renderer = window.get();
    SceneLoader loader(world);
    ASSERT_TRUE(loader.loadSceneText(kFixture, "fixture.json")) << loader.error();
    ScreenPainter painter(*window);
    world.step(1.0 / 60);
    ASSERT_TRUE(painter.paint(world, {0, 0, 0, 1}));
    // Detailed pictures scaled by odd factors show any resampling that differs at the edge of
    // an updated part; a label changing its text and moving is updated where it is drawn.
    GameObject* badge = world.createObject("Badge");
    auto* tex = badge->AddComponent<UITexture>();
    tex->mainTexture = {"badge"};
    tex->width = 333;
    tex->height = 217;
    tex->depth = 6;
    GameObject* label = world.createObject("Label");
    label->localPosition = {0, -250, 0};
    auto* text = label->AddComponent<UILabel>();
    text->text = "0";
    text->depth = 7;
    world.step(1.0 / 60);
    ASSERT_TRUE(painter.paint(world, {0, 0, 0, 1}));
    // Read after the badge and label have been painted, so that only the five frames of the loop
    // are counted.
    const std::uint64_t updatedBefore = painter.framesUpdated();
    GameObject* glass = world.find("/Glass");
    // Each round moves, turns and re-textures the half transparent glass, which lies below the
    // badge and label in depth, so leftovers of an old frame or a wrong order would show. The
    // label grows from "11" to "555555" and moves by 3.3, which puts it at fractional positions.
    for (int i = 0; i < 5; ++i) {
        glass->localPosition.x += 37;
        glass->localRotation.z += 20;
        glass->GetComponent<UITexture>()->mainTexture = {i % 2 ? "white" : "bubble"};
        text->text = std::string(std::size_t(i + 2), char('1' + i));
        label->localPosition.x += 3.3f;
        world.step(1.0 / 60);
        ASSERT_TRUE(painter.paint(world, {0, 0, 0, 1}));
    }
    EXPECT_EQ(painter.framesUpdated() - updatedBefore, 5u);
    // This has to be captured before invalidate, since the whole frame painted next replaces it.
    // The world is not stepped in between, so both images show the same state.
    Image updated = window->capture();
    painter.invalidate();
    ASSERT_TRUE(painter.paint(world, {0, 0, 0, 1}));
    Image whole = window->capture();
    ASSERT_EQ(updated.rgb.size(), whole.rgb.size());
    // Differing bytes are counted and checked once, so a mismatch gives one failure with its
    // extent instead of one for each byte. No tolerance is allowed: the two images must be
    // identical.
    std::size_t off = 0;
    for (std::size_t i = 0; i < whole.rgb.size(); ++i)
        if (updated.rgb[i] != whole.rgb[i]) ++off;
    EXPECT_EQ(off, 0u);
}

}  // namespace
