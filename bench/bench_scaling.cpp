// How the engine grows with the scene: 1,000 / 10,000 / 100,000 objects, each with a per-frame
// component, a tenth of them trigger boxes. Google Benchmark fits the exponent (BigO, RMS).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "engine/physics.hpp"
#include "engine/registry.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "ui/engine_classes.hpp"

using namespace scrub;

namespace {

class Mover : public Component {
    SCRUB_COMPONENT(Mover)
public:
    float speed = 1;

protected:
    void Update() override { gameObject().localPosition.x += speed * static_cast<float>(world().deltaTime()); }
};
void bindMover(ClassBuilder<Mover>& b) { b.field("speed", &Mover::speed); }
SCRUB_DEFINE_COMPONENT(Mover, Component, bindMover)

void registerOnce() {
    static bool done = [] {
        registerEngineClasses();
        Registry::add(Mover::staticClass());
        Log::setEcho(false);
        return true;
    }();
    (void)done;
}

// Objects on a grid 60 px apart; every tenth carries a 40 px trigger box, and about one box in a
// hundred is nudged onto its neighbour.
std::string sceneText(int n) {
    std::ostringstream j;
    j << R"({"objects": [)";
    for (int i = 0; i < n; ++i) {
        // The boxed objects on a grid of their own; the others are placed anywhere.
        int k = i % 10 == 0 ? i / 10 : i;
        float x = float(k % 300) * 60 + (i % 1000 == 0 ? 30.f : 0.f), y = float(k / 300) * 60;
        j << (i ? "," : "") << R"({"name": "o)" << i << R"(", "position": [)" << x << ", " << y
          << R"(], "components": [{"type": "Mover", "speed": 0.001})";
        if (i % 10 == 0) j << R"(, {"type": "BoxCollider", "size": [40, 40, 1]})";
        j << "]}";
    }
    j << "]}";
    return j.str();
}

void BM_ScaleFrame(benchmark::State& state) {
    registerOnce();
    World world;
    SceneLoader loader(world);
    if (!loader.loadSceneText(sceneText(int(state.range(0))), "scale.json")) {
        state.SkipWithError(loader.error().c_str());
        return;
    }
    world.runFrames(3);
    for (auto _ : state) world.step(1.0 / 60);
    state.SetComplexityN(state.range(0));
    state.counters["physics steps"] = double(world.physicsStepCount());
}
BENCHMARK(BM_ScaleFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_ScaleTriggerPass(benchmark::State& state) {
    registerOnce();
    World world;
    SceneLoader loader(world);
    if (!loader.loadSceneText(sceneText(int(state.range(0))), "scale.json")) {
        state.SkipWithError(loader.error().c_str());
        return;
    }
    world.runFrames(3);
    std::size_t contacts = 0;
    for (auto _ : state) contacts = world.triggers().detect().size();
    state.counters["contacts"] = double(contacts);
    state.SetComplexityN(state.range(0) / 10);
}
BENCHMARK(BM_ScaleTriggerPass)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN);

// The machine's floor for the frame: the same walk as the per-frame pass (a list of components,
// each moving its object) over plain arrays laid out as the engine's objects and components are,
// with no calls, flags or triggers. Its growth from 10,000 to 100,000 is the memory's share.
void BM_ScaleMemoryFloor(benchmark::State& state) {
    struct alignas(64) Obj {
        float x;
        char rest[sizeof(GameObject) - sizeof(float)];
    };
    struct Comp {
        Obj* obj;
        float speed;
        char rest[sizeof(Mover) - sizeof(Obj*) - sizeof(float)];
    };
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<Obj> objs(n);
    std::vector<Comp> comps(n);
    std::vector<Comp*> list(n);
    for (std::size_t i = 0; i < n; ++i) {
        objs[i].x = 0;
        comps[i].obj = &objs[i];
        comps[i].speed = 0.001f;
        list[i] = &comps[i];
    }
    const float dt = 1.f / 60;
    for (auto _ : state) {
        for (Comp* c : list) c->obj->x += c->speed * dt;
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScaleMemoryFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();

// Reading the scene file's text into objects (the file read itself is not counted).
void BM_ScaleLoad(benchmark::State& state) {
    registerOnce();
    const std::string text = sceneText(int(state.range(0)));
    for (auto _ : state) {
        World world;
        SceneLoader loader(world);
        if (!loader.loadSceneText(text, "scale.json")) {
            state.SkipWithError(loader.error().c_str());
            return;
        }
        state.PauseTiming();
        // Tearing the world down is not loading.
        world.shutdown();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScaleLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

// Quitting (or leaving) the scene: every object's destroy call-backs and its memory freed.
void BM_ScaleTeardown(benchmark::State& state) {
    registerOnce();
    const std::string text = sceneText(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        {
            SceneLoader loader(*world);
            if (!loader.loadSceneText(text, "scale.json")) {
                state.SkipWithError(loader.error().c_str());
                return;
            }
        }
        state.ResumeTiming();
        world->shutdown();
        world.reset();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScaleTeardown)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// One frame that destroys n objects under one parent: the parent itself, or each child, first
// to last, as a script clearing a list does.
void destroyChildren(benchmark::State& state, bool each) {
    registerOnce();
    const auto n = static_cast<int>(state.range(0));
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* list = world.createObject("list");
        std::vector<GameObject*> items;
        items.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            items.push_back(world.createObject("item", list));
            items.back()->AddComponent<Mover>();
        }
        world.step(1.0 / 60);
        state.ResumeTiming();
        if (each)
            for (GameObject* o : items) world.Destroy(o);
        else world.Destroy(list);
        world.step(1.0 / 60);
        if (each) {  // the parent is left; the other case has already freed it
            state.PauseTiming();
            world.Destroy(list);
            world.step(1.0 / 60);
            state.ResumeTiming();
        }
    }
    state.SetComplexityN(state.range(0));
}
void BM_ScaleDestroyParent(benchmark::State& state) { destroyChildren(state, false); }
void BM_ScaleDestroySiblings(benchmark::State& state) { destroyChildren(state, true); }
BENCHMARK(BM_ScaleDestroyParent)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ScaleDestroySiblings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
