#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sdl_renderer.hpp"
#include "finale/kept_picture_cue.hpp"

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

// The camera's kept copy: a captured screen of the given output size shrunk and framed as the cue
// does and made a picture, then the half-second flight from the whole screen into its corner drawn
// frame by frame (30 frames, software renderer, as headless and SDL's software window draw it).
void BM_KeptCopyFlight(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    std::string error;
    auto r = SdlRenderer::createOffscreen(kFixtures, &error, {}, w, h);
    if (!r) std::abort();
    Image shot{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 3, 200)};
    const ScreenView v = r->view();
    for (auto _ : state) {
        Image copy = KeptPictureCue::FramedCopy(shot, 0.035f);
        if (!r->makePicture("kept", copy)) std::abort();
        for (int f = 0; f <= 30; ++f) {
            const float t = float(f) / 30, pw = 216 * (1 + (float(v.width) / 216 - 1) * (1 - t));
            r->beginFrame({0.9f, 0.95f, 1, 1});
            r->drawPicture("kept",
                           {float(v.width) / 2 * (1 - t) + 135 * t, float(v.height) / 2 * (1 - t) + 622 * t, pw,
                            pw * float(copy.height) / float(copy.width), 0},
                           {1, 1, 1, 1});
            r->endFrame();
        }
        r->dropPicture("kept");
    }
}
BENCHMARK(BM_KeptCopyFlight)->Args({1280, 720})->Args({2520, 1080})->Unit(benchmark::kMillisecond);

void BM_FramedCopyOfTheScreen(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Image shot{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 3, 200)};
    for (auto _ : state) benchmark::DoNotOptimize(KeptPictureCue::FramedCopy(shot, 0.035f));
}
BENCHMARK(BM_FramedCopyOfTheScreen)->Args({1280, 720})->Args({2520, 1080})->Unit(benchmark::kMillisecond);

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
