/*
 * Times a frame of per-frame components, trigger detection, building and destroying a template,
 * and saving preferences. Setup stays outside the timed loops. Spinner serves both the frame and
 * template benchmarks; bigTemplate refers to it by type name, so the template benchmark registers
 * it before loading the text.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "base/log.hpp"
#include "engine/physics.hpp"
#include "engine/registry.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "services/prefs.hpp"
#include "ui/engine_classes.hpp"

using namespace scrub;

namespace {

class Spinner : public Component {
    SCRUB_COMPONENT(Spinner)
public:
    float speed = 10;

protected:
    // Scaling by the frame's delta makes speed a rate per second: at the default 10, a delta of
    // 1/60 adds about 0.167 to z.
    void Update() override { gameObject().localRotation.z += speed * static_cast<float>(world().deltaTime()); }
};
void bindSpinner(ClassBuilder<Spinner>& b) { b.field("speed", &Spinner::speed); }
SCRUB_DEFINE_COMPONENT(Spinner, Component, bindSpinner)

void BM_FrameWithPerFrameComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) world.createObject("o" + std::to_string(i))->AddComponent<Spinner>();
    for (auto _ : state) world.step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithPerFrameComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_TriggerPass(benchmark::State& state) {
    World world;
    std::mt19937 rng(7);
    const int n = static_cast<int>(state.range(0));
    // Spread boxes so that about one in a hundred touches another.
    float side = std::sqrt(static_cast<float>(n)) * 100.f * 5.f;
    // The area grows in step with n, so density stays constant: 100 boxes give a side of 10 * 500
    // = 5000 and positions from -2500 to 2500.
    std::uniform_real_distribution<float> pos(-side / 2, side / 2);
    for (int i = 0; i < n; ++i) {
        GameObject* o = world.createObject("c");
        o->localPosition = {pos(rng), pos(rng), 0};
        auto* c = o->AddComponent<BoxCollider>();
        c->size = {40, 40, 1};
        c->isTrigger = i % 2 == 0;
    }
    std::size_t contacts = 0;
    for (auto _ : state) contacts = world.triggers().detect().size();
    state.counters["contacts"] = static_cast<double>(contacts);
    state.SetComplexityN(n);
}
BENCHMARK(BM_TriggerPass)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN);

std::string bigTemplate(int objects) {
    std::ostringstream j;
    j << R"({"name": "Root", "components": [{"type": "Spinner"}], "children": [)";
    // The root counts towards the total, so 300 objects mean 299 children. They fill rows of 20,
    // spaced 120 apart: i = 45 lands in column 5, row 2, at (600, 240).
    for (int i = 1; i < objects; ++i)
        j << (i > 1 ? "," : "") << R"({"name": "c)" << i << R"(", "position": [)" << (i % 20) * 120 << ", "
          << (i / 20) * 120 << R"(], "components": [{"type": "Spinner", "speed": 2}, {"type": "BoxCollider"}]})";
    j << "]}";
    return j.str();
}

void BM_InstantiateAndDestroyTemplate(benchmark::State& state) {
    Registry::add(Spinner::staticClass());
    registerEngineClasses();
    World world;
    SceneLoader loader(world);
    if (!loader.loadTemplateText("big", bigTemplate(300), "big.json")) {
        state.SkipWithError(loader.error().c_str());
        return;
    }
    const Template* t = loader.find("big");
    for (auto _ : state) {
        GameObject* o = loader.instantiate(*t, nullptr);
        world.Destroy(o);
        // The step is timed too, so whatever work Destroy leaves to the frame is counted.
        world.step(1.0 / 60);
    }
}
BENCHMARK(BM_InstantiateAndDestroyTemplate)->Unit(benchmark::kMicrosecond);

void BM_PrefsSave100Keys(benchmark::State& state) {
    // The process id keeps benchmark processes running at the same time out of each other's
    // directory.
    auto dir = std::filesystem::temp_directory_path() / ("scrub-bench-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner scope ends the life of prefs before its directory is removed.
        Prefs prefs(dir.string());
        for (int i = 0; i < 100; ++i) prefs.SetString(std::to_string(i) + "_Item", i % 2 ? "True" : "False");
        for (auto _ : state) {
            prefs.SetInt("counter", static_cast<int>(state.iterations()));
            prefs.Save();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave100Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
