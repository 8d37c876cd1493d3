#include <benchmark/benchmark.h>
#include "bench_world.hpp"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_classes.hpp"
#include "backends/sdl/sdl_renderer.hpp"
#include "base/log.hpp"
#include "cleaning/apply_brush.hpp"
#include "cleaning/emit_shine_particles.hpp"
#include "core/managers.hpp"
#include "engine/audio.hpp"
#include "engine/render.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "services/prefs.hpp"
#include "ui/engine_classes.hpp"
#include "ui/particles.hpp"
#include "ui/scroll.hpp"
#include "ui/touch_targets.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"
#include "washing/washing_scene.hpp"

using namespace scrub;

namespace {

const char* kServices = R"({"objects": [
  {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "SoundManager", "components": [{"type": "AudioSource"},
     {"type": "SoundManager", "inGameLoopAudioSource": "/SoundManager/Loop", "button1ClickSound": "pop",
      "brushSound": "brush", "disgustingSound": ["disgust"], "HappySound": ["happy"]}],
   "children": [{"name": "Loop", "components": [{"type": "AudioSource", "loop": true}]}]},
  {"name": "Ads", "components": [{"type": "AdvertisementManager"}]},
  {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera"}]}]})";

// The basin scene with a basin and a brush chosen, the brush held on the bubbles and the basin
// list open beside it.
struct BasinScene : BenchWorld {
    std::unique_ptr<SdlRenderer> software;
    GameObject* panel = nullptr;
    GameObject* brush = nullptr;
    UITexture* bubbles = nullptr;
    UIWrapContent* list = nullptr;
    Vec3 held;

    explicit BasinScene(int drawing) {
        if (drawing == 2) software = SdlRenderer::createOffscreen(SCRUB_SOURCE_DIR "/assets");
        world.services.renderer = software ? static_cast<Renderer*>(software.get()) : &renderer;
        // The whole folder: the washing scene includes other panels' templates.
        if (!loader.loadTemplateDir(SCRUB_SOURCE_DIR "/assets/scene/panels") ||
            !loader.loadSceneText(kServices, "services.json"))
            std::abort();
        panel = loader.instantiate(*loader.find("washing_scene"), world.FindWithTag("Camera"));
        world.runSeconds(0.2);
        auto* ws = panel->GetComponent<WashingScenePlugIn>();
        ws->OnBasinButtonClicked();
        ws->BasinItems(*panel->find("SidePanel/BasinList/2"));
        ws->EnablewashingItem();  // as if the cleaner were done
        ws->ClickOnTableItem(*panel->find("Tray/1"));
        ws->BrushItems(*panel->find("SidePanel/BrushList/0"));
        ws->OnBasinButtonClicked();
        list = panel->find("SidePanel/BasinList")->GetComponent<UIWrapContent>();
        list->WrapContent();
        brush = panel->find("Tools/Brush");
        bubbles = panel->find("Fixture/Bubbles")->GetComponent<UITexture>();
        world.runSeconds(1.1);  // the brush's rest pose is recorded
        Vec3 p = brush->position();
        world.pushInput({InputEvent::Kind::PointerDown, worldToScreen(world, {p.x, p.y})});
        world.step(1.0 / 60);
        // The head lies 90 below the brush's middle; put it on the bubbles.
        Vec3 b = panel->find("Fixture/Bubbles")->position();
        held = {b.x, b.y + 90, 0};
        world.pushInput({InputEvent::Kind::PointerMove, worldToScreen(world, {held.x, held.y})});
        world.step(1.0 / 60);
    }
};

// One frame of the busiest washing moment: the brush held and scrubbed over the bubbles (its
// particles on, contacts every physics step), the basin list scrolling and wrapping, and a
// shine burst now and then. The bubbles are kept short of full so the brush never finishes.
// Arg 0: logic only; 1: with the UI pass into a null renderer; 2: drawn by the headless
// software renderer.
void BM_WashingFrameBrushOverBubbles(benchmark::State& state) {
    BasinScene s(static_cast<int>(state.range(0)));
    if (state.range(0) == 2 && !s.software) {
        state.SkipWithError("no software renderer");
        return;
    }
    const bool draw = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame % 120 == 0) managers(s.world).shine()->EmitTheParticles();
        if (s.bubbles->alpha() > 0.9f) s.bubbles->setAlpha(0.3f);
        s.list->Scroll(6);
        float t = float(frame) * 0.2f;
        Vec2 at = worldToScreen(s.world, {s.held.x + 30 * std::sin(t), s.held.y + 8 * std::cos(t)});
        s.world.pushInput({InputEvent::Kind::PointerMove, at});
        s.world.step(1.0 / 60);
        if (s.software) {
            renderUi(s.world, *s.software, {0, 0, 0, 1});
            s.software->endFrame();
        } else if (draw) {
            renderUi(s.world, s.renderer, {0, 0, 0, 1});
        }
        ++frame;
    }
    auto* head = s.brush->find("BrushTexture")->GetComponent<ApplyBrush>();
    if (!head || !head->isPressed() || s.ui.pressed() != s.brush)
        state.SkipWithError("the brush was not held all along");
    if (draw && !s.software) state.counters["draws/frame"] = double(s.renderer.draws) / double(frame);
}
BENCHMARK(BM_WashingFrameBrushOverBubbles)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// What `expect buttons` costs on that screen, its list open: every target measured where a press
// reaches it, one press picked for each cell its box holds.
void BM_TouchTargetsBasinScene(benchmark::State& state) {
    BasinScene s(0);
    std::size_t targets = 0;
    for (auto _ : state) {
        targets = touchTargets(s.world).size();
        benchmark::DoNotOptimize(targets);
    }
    if (targets == 0) state.SkipWithError("no touch targets");
    state.counters["targets"] = double(targets);
}
BENCHMARK(BM_TouchTargetsBasinScene)->Unit(benchmark::kMicrosecond);

}  // namespace
