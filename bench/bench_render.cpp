/*
 * Times picture drawing on the headless software renderer: whole frames of many small pictures,
 * then one large SVG drawn with cold and with warm caches. Every benchmark gets its own renderer
 * from offscreen(), so nothing cached by one speeds up another.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/sdl_renderer.hpp"

using namespace scrub;

namespace {

const std::string kFixtures = SCRUB_SOURCE_DIR "/tests/fixtures";

std::unique_ptr<SdlRenderer> offscreen() {
    std::string error;
    auto r = SdlRenderer::createOffscreen(kFixtures, &error);
    // Ends the whole process, so callers can use the result without a null check.
    if (!r) std::abort();
    return r;
}

// Arg 0: pictures only scaled and mirrored; arg 1: every picture also rotated.
void BM_Frame500Pictures(benchmark::State& state) {
    auto r = offscreen();
    bool rotate = state.range(0) != 0;
    for (auto _ : state) {
        r->beginFrame({0.9f, 0.95f, 1, 1});
        for (int i = 0; i < 500; ++i) {
            float x = float(i * 37 % 1280), y = float(i * 53 % 720);
            float size = 48 + float(i % 5) * 8;
            // The + 1 keeps the angle from being 0: it runs from 10 to 70, so no picture falls
            // back to the unrotated case.
            float rotation = rotate ? float(i % 7 + 1) * 10 : 0;
            r->drawPicture("bubble", {x, y, (i & 1) ? -size : size, size, rotation}, {1, 1, 1, 0.75f});
        }
        r->endFrame();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Frame500Pictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// First draw of a 512 px picture, which rasterises the SVG, on a renderer with empty caches.
void BM_Svg512FirstDraw(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto r = offscreen();
        r->beginFrame({0, 0, 0, 1});
        state.ResumeTiming();
        r->drawPicture("badge", {640, 360, 512, 512, 0}, {1, 1, 1, 1});
        state.PauseTiming();
        r->endFrame();
        // Destroyed while the clock is stopped; left to the end of the scope, the teardown would
        // be timed.
        r.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Svg512FirstDraw)->Unit(benchmark::kMillisecond);

void BM_Svg512CachedDraw(benchmark::State& state) {
    auto r = offscreen();
    r->beginFrame({0, 0, 0, 1});
    // This untimed draw fills the cache at the same size the loop asks for.
    r->drawPicture("badge", {640, 360, 512, 512, 0}, {1, 1, 1, 1});
    for (auto _ : state) r->drawPicture("badge", {640, 360, 512, 512, 0}, {1, 1, 1, 1});
    r->endFrame();
}
BENCHMARK(BM_Svg512CachedDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
