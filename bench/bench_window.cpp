// Frames in a real window (needs a display: tools/bench.sh starts a virtual one when there is
// none), with the window's renderer and the same drawing the game does: a frame that would show
// the picture already on the screen draws nothing. Times are the whole process's CPU (the
// software GL draws on threads of its own) per frame.
#include <benchmark/benchmark.h>
#include "bench_world.hpp"

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_classes.hpp"
#include "backends/headless/recording_services.hpp"
#include "backends/sdl/sdl_renderer.hpp"
#include "base/log.hpp"
#include "base/settings.hpp"
#include "cleaning/cleaning_panel.hpp"
#include "cleaning/emit_shine_particles.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "engine/audio.hpp"
#include "engine/physics.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "services/outbox.hpp"
#include "services/prefs.hpp"
#include "ui/engine_classes.hpp"
#include "ui/screen_painter.hpp"
#include "ui/ui_system.hpp"

using namespace scrub;

namespace {

const std::string kAssets = SCRUB_SOURCE_DIR "/assets";

// A world in a real window, with recording stand-ins for what leaves the machine.
struct WindowWorld {
    std::string dir = (std::filesystem::temp_directory_path() / ("scrub-bench-window-" + std::to_string(::getpid())))
                          .string();
    std::unique_ptr<SdlRenderer> window;
    RecordingAudio audio;
    Prefs prefs{""};
    Clock clock;
    Outbox outbox{dir};
    RecordingUrlOpener opener;
    RecordingGallery gallery;
    RecordingShareSheet share;
    RecordingNotifier notifier;
    World world;
    UiInput ui{world};
    SceneLoader loader{world};
    std::unique_ptr<ScreenPainter> painter;

    // A window of width x height pixels (a 21:9 phone's 2520x1080 shows more of the scene).
    explicit WindowWorld(int width = kDesignWidth, int height = kDesignHeight) {
        registerBenchClasses();
        std::filesystem::create_directories(dir);
        window = SdlRenderer::createWindow(kAssets, nullptr, {}, width, height);
        if (!window) return;
        painter = std::make_unique<ScreenPainter>(*window);
        auto& s = world.services;
        s.renderer = window.get();
        s.audio = &audio;
        s.prefs = &prefs;
        s.clock = &clock;
        s.outbox = &outbox;
        s.urlOpener = &opener;
        s.gallery = &gallery;
        s.shareSheet = &share;
        s.notifier = &notifier;
        s.dataDir = dir;
        s.assetsDir = kAssets;
        world.setScreenSize(window->view().width, window->view().height);
        world.inputHandler = [this](const std::vector<InputEvent>& ev) { ui.handle(ev); };
        world.renderHook = [this] { painter->paint(world, {0.55f, 0.85f, 0.9f, 1}); };
    }
    ~WindowWorld() {
        world.shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void frame() { world.step(1.0 / 60); }
    void report(benchmark::State& state) const {
        double frames = double(painter->framesDrawn() + painter->framesSkipped());
        state.counters["drawn"] = frames > 0 ? double(painter->framesDrawn()) / frames : 0;
        state.counters["partly"] = frames > 0 ? double(painter->framesUpdated()) / frames : 0;
        // Of the screen, drawn again per frame drawn.
        double drawn = double(painter->framesDrawn());
        const double screen = double(world.screenWidth()) * world.screenHeight();
        state.counters["area"] = drawn > 0 ? double(painter->pixelsDrawn()) / (drawn * screen) : 0;
    }
};

// N objects with a per-frame component, a tenth of them trigger boxes of which about one in a
// hundred overlaps another; nothing on them is drawn (as the peer engine's synthetic project).
class Ticker : public Component {
    SCRUB_COMPONENT(Ticker)
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};
void bindTicker(ClassBuilder<Ticker>&) {}
SCRUB_DEFINE_COMPONENT(Ticker, Component, bindTicker)

void BM_WindowSynthetic(benchmark::State& state) {
    WindowWorld w;
    if (!w.window) {
        state.SkipWithError("no display");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) w.world.createObject("n")->AddComponent<Ticker>();
    for (int i = 0; i < n / 10; ++i) {
        GameObject* o = w.world.createObject("a");
        o->localPosition = {float(i % 100) * 40 + (i % 100 == 0 ? 37.f : 0.f), float(i / 100) * 40, 0};
        o->AddComponent<BoxCollider>()->size = {10, 10, 1};
    }
    w.world.runFrames(60);
    for (auto _ : state) w.frame();
    w.report(state);
}
BENCHMARK(BM_WindowSynthetic)->Arg(2000)->Arg(10000)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The window's size: 1280x720 (arg 0) or a 21:9 phone's 2520x1080 (arg 1).
int windowWidth(std::int64_t phone) { return phone ? 2520 : kDesignWidth; }
int windowHeight(std::int64_t phone) { return phone ? 1080 : kDesignHeight; }

// A screen of the game (arg: its state; second arg: the window's size), three seconds after it
// was shown.
void BM_WindowScreen(benchmark::State& state) {
    WindowWorld w(windowWidth(state.range(1)), windowHeight(state.range(1)));
    if (!w.window) {
        state.SkipWithError("no display");
        return;
    }
    std::string error;
    if (!Settings::load(kAssets + "/settings.json", error) || !w.loader.loadTemplateDir(kAssets + "/scene/panels") ||
        !w.loader.loadSceneFile(kAssets + "/scene/game.json")) {
        state.SkipWithError("the game scene does not load");
        return;
    }
    w.world.runFrames(2);
    auto shown = static_cast<GameNavigationController::GameState>(state.range(0));
    managers(w.world).navigation()->PushPanel(shown);
    state.SetLabel(gameStateName(shown));
    w.world.runSeconds(3);
    for (auto _ : state) w.frame();
    w.report(state);
}
BENCHMARK(BM_WindowScreen)
    ->ArgsProduct({{0, 1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 16, 17}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

const char* kServices = R"({"objects": [
  {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "SoundManager", "components": [{"type": "AudioSource"},
     {"type": "SoundManager", "button1ClickSound": "place", "disgustingSound": ["disgust"], "HappySound": ["happy"]}]},
  {"name": "Ads", "components": [{"type": "AdvertisementManager"}]},
  {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera"}]}]})";

// The tidying screen. Arg 0: still (nothing touched, between shine bursts); arg 1: the duck
// dragged around the floor while the shine keeps bursting, so every frame is drawn. Second arg:
// the window's size.
void BM_WindowTidyingScreen(benchmark::State& state) {
    WindowWorld w(windowWidth(state.range(1)), windowHeight(state.range(1)));
    if (!w.window) {
        state.SkipWithError("no display");
        return;
    }
    if (!w.loader.loadTemplateFile(kAssets + "/scene/panels/buttons_bar.json") ||
        !w.loader.loadTemplateFile(kAssets + "/scene/panels/drag_item.json") ||
        !w.loader.loadTemplateFile(kAssets + "/scene/panels/cleaning_panel.json") ||
        !w.loader.loadSceneText(kServices, "services.json")) {
        state.SkipWithError("the tidying screen does not load");
        return;
    }
    GameObject* panel = w.loader.instantiate(*w.loader.find("cleaning_panel"), w.world.FindWithTag("Camera"));
    w.world.runSeconds(3);
    const bool drag = state.range(0) != 0;
    GameObject* duck = panel->GetComponent<CleaningPanel>()->screenItems.at(0).get();
    const Vec3 start = duck->position();
    if (drag) {
        w.world.pushInput({InputEvent::Kind::PointerDown, worldToScreen(w.world, {start.x, start.y})});
        w.frame();
    }
    int frame = 0;
    for (auto _ : state) {
        if (drag) {
            if (frame % 120 == 0) managers(w.world).shine()->EmitTheParticles();
            float t = float(frame) * 0.05f;
            w.world.pushInput({InputEvent::Kind::PointerMove,
                               worldToScreen(w.world, {start.x + 120 * std::sin(t), start.y + 40 * std::cos(t)})});
        }
        w.frame();
        ++frame;
    }
    w.report(state);
}
BENCHMARK(BM_WindowTidyingScreen)->ArgsProduct({{0, 1}, {0, 1}})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// The floor of a shown frame: the finished frame shown again, nothing drawn.
void BM_WindowPresentOnly(benchmark::State& state) {
    auto window = SdlRenderer::createWindow(kAssets);
    if (!window) {
        state.SkipWithError("no display");
        return;
    }
    window->beginFrame({0.5f, 0.5f, 0.5f, 1});
    window->endFrame();
    for (auto _ : state) window->present();
}
BENCHMARK(BM_WindowPresentOnly)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
}  // namespace
