#include <benchmark/benchmark.h>
#include "bench_world.hpp"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_classes.hpp"
#include "backends/sdl/sdl_renderer.hpp"
#include "base/log.hpp"
#include "cleaning/cleaning_panel.hpp"
#include "cleaning/emit_shine_particles.hpp"
#include "core/managers.hpp"
#include "engine/audio.hpp"
#include "engine/render.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "services/prefs.hpp"
#include "ui/engine_classes.hpp"
#include "ui/ui_system.hpp"

using namespace scrub;

namespace {

const char* kServices = R"({"objects": [
  {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "SoundManager", "components": [{"type": "AudioSource"},
     {"type": "SoundManager", "button1ClickSound": "place", "disgustingSound": ["disgust"], "HappySound": ["happy"]}]},
  {"name": "Ads", "components": [{"type": "AdvertisementManager"}]},
  {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera"}]}]})";

struct TidyingScreen : BenchWorld {
    GameObject* duck = nullptr;

    std::unique_ptr<SdlRenderer> software;

    // 0: no drawing; 2: the headless software renderer; 3: a real window (needs a display).
    explicit TidyingScreen(int drawing = 0) {
        if (drawing == 2) software = SdlRenderer::createOffscreen(SCRUB_SOURCE_DIR "/assets");
        if (drawing == 3) software = SdlRenderer::createWindow(SCRUB_SOURCE_DIR "/assets");
        world.services.renderer = software ? static_cast<Renderer*>(software.get()) : &renderer;
        if (!loader.loadTemplateFile(SCRUB_SOURCE_DIR "/assets/scene/panels/buttons_bar.json") ||
            !loader.loadTemplateFile(SCRUB_SOURCE_DIR "/assets/scene/panels/drag_item.json") ||
            !loader.loadTemplateFile(SCRUB_SOURCE_DIR "/assets/scene/panels/cleaning_panel.json") ||
            !loader.loadSceneText(kServices, "services.json"))
            std::abort();
        GameObject* panel = loader.instantiate(*loader.find("cleaning_panel"), world.FindWithTag("Camera"));
        world.runSeconds(1.1);
        duck = panel->GetComponent<CleaningPanel>()->screenItems.at(0).get();
        Vec3 p = duck->position();
        world.pushInput({InputEvent::Kind::PointerDown, worldToScreen(world, {p.x, p.y})});
        world.step(1.0 / 60);
    }
};

// One frame of the tidying screen while the offered duck is dragged around the floor and the
// shine keeps bursting. Arg 0: logic only; arg 1: with the UI pass drawing into a null renderer;
// arg 2: drawing for real with the headless software renderer (every pixel on the CPU); arg 3: in
// a real window with the window's renderer (skipped without a display).
void BM_CleaningFrameWhileDragging(benchmark::State& state) {
    TidyingScreen s(static_cast<int>(state.range(0)));
    if (state.range(0) >= 2 && !s.software) {
        state.SkipWithError("no screen to draw on");
        return;
    }
    const bool draw = state.range(0) != 0;
    const Vec3 start = s.duck->position();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 120 == 0) managers(s.world).shine()->EmitTheParticles();
        float t = float(frame) * 0.05f;
        Vec2 at = worldToScreen(s.world, {start.x + 120 * std::sin(t), start.y + 40 * std::cos(t)});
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
    if (s.ui.pressed() != s.duck) state.SkipWithError("the duck was not held all along");
    if (draw && !s.software) state.counters["draws/frame"] = double(s.renderer.draws) / double(frame);
}
BENCHMARK(BM_CleaningFrameWhileDragging)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
