/*
 * Measures tween updates within a world frame, the same tweens advanced directly, and a UI pass
 * over 500 textures. addTweens builds the scene for both tween benchmarks, while NullRenderer
 * takes the place of a drawing backend and counts the pictures it receives, so the render
 * benchmark can check that its widgets were drawn.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render.hpp"
#include "engine/world.hpp"
#include "ui/engine_classes.hpp"
#include "ui/tween.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"

using namespace scrub;

namespace {

std::string numbered(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

// Takes the calls and does nothing, so only the UI pass itself is measured.
class NullRenderer final : public Renderer {
public:
    // Runs on over all passes and is not reset by beginFrame.
    std::size_t pictures = 0;
    void beginFrame(Color) override {}
    void drawPicture(const std::string&, const Quad& q, Color c) override {
        // Keeps the compiler from discarding the computed quad and colour, which are part of the
        // work being measured.
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(c);
        ++pictures;
    }
    void drawRect(const Quad&, Color) override {}
    void setClip(const ClipRect*) override {}
    void drawText(const std::string&, int, const Quad&, TextAlign, Color) override {}
    bool pictureSize(const std::string&, int&, int&) override { return false; }
    bool checkPicture(const std::string&, std::string&) override { return true; }
    void endFrame() override {}
    Image capture() override { return {}; }
};

// 200 objects, each with a ping-pong tween of its own kind, so none ever finishes.
void addTweens(World& w, std::vector<UITweener*>* out) {
    GameObject* panel = w.createObject("Panel");
    for (int i = 0; i < 200; ++i) {
        GameObject* o = w.createObject(numbered("T", i), panel);
        o->AddComponent<UITexture>();
        UITweener* t = nullptr;
        switch (i % 4) {
            case 0: {
                auto* p = o->AddComponent<TweenPosition>();
                p->to = {float(i), 100, 0};
                // Only multiples of 4 reach this case, so half of the position tweens work in
                // world space: i = 0 and 8 do, 4 and 12 do not.
                p->worldSpace = i % 8 == 0;
                t = p;
                break;
            }
            case 1:
                t = o->AddComponent<TweenRotation>();
                static_cast<TweenRotation*>(t)->to = {0, 0, 90};
                break;
            case 2:
                t = o->AddComponent<TweenScale>();
                static_cast<TweenScale*>(t)->to = {2, 2, 1};
                break;
            default:
                t = o->AddComponent<TweenAlpha>();
                static_cast<TweenAlpha*>(t)->to = 0;
                break;
        }
        t->style = UITweener::Style::PingPong;
        t->method = static_cast<UITweener::Method>(i % 6);
        // Durations run from 0.5 (i % 7 == 0) to 2.0 (i % 7 == 6) in steps of 0.25, so the tweens
        // do not all turn round on the same frame.
        t->duration = 0.5f + float(i % 7) * 0.25f;
        if (out) out->push_back(t);
    }
}

// One whole frame of the world: 200 tween updates plus the frame's own bookkeeping.
void BM_WorldFrame200Tweens(benchmark::State& state) {
    World w;
    addTweens(w, nullptr);
    // An untimed first step keeps any first-frame work on the new objects out of the measurement.
    w.step(1.0 / 60);
    for (auto _ : state) w.step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_WorldFrame200Tweens)->Unit(benchmark::kMicrosecond);

// The tweens alone: advance and apply 200 of them.
void BM_Advance200Tweens(benchmark::State& state) {
    World w;
    std::vector<UITweener*> tweens;
    addTweens(w, &tweens);
    // Calling advance directly bypasses World::step, so the gap between this and
    // BM_WorldFrame200Tweens shows the cost of the frame around the tweens.
    for (auto _ : state)
        for (UITweener* t : tweens) t->advance(1.f / 60);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Advance200Tweens)->Unit(benchmark::kMicrosecond);

// 500 textured widgets in 10 panels, three levels deep, mixed depths: collect, sort and draw.
void BM_RenderUi500Textures(benchmark::State& state) {
    World w;
    GameObject* root = w.createObject("UI Root");
    root->AddComponent<UIWidget>();
    for (int p = 0; p < 10; ++p) {
        GameObject* panel = w.createObject(numbered("Panel", p), root);
        panel->AddComponent<UIWidget>()->setAlpha(0.9f);
        GameObject* group = w.createObject("Group", panel);
        for (int i = 0; i < 50; ++i) {
            GameObject* o = w.createObject(numbered("W", i), group);
            o->localPosition = {float(i * 23 % 1200 - 600), float(i * 17 % 700 - 350), 0};
            o->localRotation.z = float(i % 5) * 10;
            auto* t = o->AddComponent<UITexture>();
            t->mainTexture.name = "bubble";
            // Depths cover 0 to 19 out of creation order, giving the sort real work: in panel 0
            // the first four widgets get 0, 7, 14 and 1.
            t->depth = (i * 7 + p) % 20;
        }
    }
    NullRenderer r;
    renderUi(w, r, {});  // grows the reused lists once
    for (auto _ : state) renderUi(w, r, {});
    // The total includes the untimed pass. A full pass adds 10 * 50 = 500 pictures, so a remainder
    // means some pass missed a widget. The root and panels carry plain UIWidgets, and the count
    // relies on those drawing no picture.
    if (r.pictures % 500 != 0) state.SkipWithError("not every widget was drawn");
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_RenderUi500Textures)->Unit(benchmark::kMicrosecond);

}  // namespace
