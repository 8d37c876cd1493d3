#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "backends/sdl/sdl_renderer.hpp"
#include "base/locale.hpp"
#include "engine/world.hpp"
#include "ui/widgets.hpp"

using namespace scrub;

namespace {

const std::string kAssets = SCRUB_SOURCE_DIR "/assets";

std::string german() {
    std::ifstream in(kAssets + "/locale/de.po", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reading the largest catalogue, as every start in that language does.
void BM_ReadCatalogue(benchmark::State& state) {
    const std::string po = german();
    for (auto _ : state) {
        Catalogue c;
        std::string error;
        if (!c.parse(po, "de.po", error)) std::abort();
        benchmark::DoNotOptimize(c);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(po.size()));
}
BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMicrosecond);

// What a label costs each frame it is drawn: its text looked up and its size, known already.
void BM_LabelShownTextAndFit(benchmark::State& state) {
    std::string error;
    auto r = SdlRenderer::createOffscreen(kAssets, &error);
    if (!r || !Texts::use("de", kAssets + "/locale")) std::abort();
    World w;
    auto* l = w.createObject("Label")->AddComponent<UILabel>();
    l->text = "Please try again a bit later.";
    l->fontSize = 32;
    l->width = 640;
    l->height = 50;
    l->fittedSize(*r);
    for (auto _ : state) {
        benchmark::DoNotOptimize(l->shownText());
        benchmark::DoNotOptimize(l->fittedSize(*r));
    }
    Texts::reset();
}
BENCHMARK(BM_LabelShownTextAndFit)->Unit(benchmark::kNanosecond);

// A label whose text just changed to one never drawn, too long for its box: measured down to the
// size it fits.
void BM_LabelFitAfterChange(benchmark::State& state) {
    std::string error;
    auto r = SdlRenderer::createOffscreen(kAssets, &error);
    if (!r) std::abort();
    World w;
    auto* l = w.createObject("Label")->AddComponent<UILabel>();
    l->fontSize = 40;
    l->width = 220;
    l->height = 60;
    int i = 0;
    for (auto _ : state) {
        l->text = "Verbesserungsvorschläge " + std::to_string(i++);
        benchmark::DoNotOptimize(l->fittedSize(*r));
    }
}
// A fixed count: every text is a new one the renderer keeps.
BENCHMARK(BM_LabelFitAfterChange)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
