#include "app/app.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>

#include "app/game_classes.hpp"
#include "app/monkey.hpp"
#include "app/script.hpp"
#include "backends/headless/recording_services.hpp"
#include "backends/sdl/desktop_services.hpp"
#include "backends/sdl/png_save.hpp"
#include "backends/sdl/sdl_audio.hpp"
#include "backends/sdl/sdl_events.hpp"
#include "backends/sdl/sdl_renderer.hpp"
#include "backends/sdl/sdl_web.hpp"
#include "base/files.hpp"
#include "base/locale.hpp"
#include "base/log.hpp"
#include "base/safe_input.hpp"
#include "base/settings.hpp"
#include "engine/audio.hpp"
#include "engine/registry.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "services/outbox.hpp"
#include "services/prefs.hpp"
#include "ui/engine_classes.hpp"
#include "ui/screen_painter.hpp"
#include "ui/ui_system.hpp"

namespace scrub {
namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: scrubtopia [--headless] [--frames N] [--seed N] [--data-dir DIR] [--assets DIR]\n"
    "                  [--screenshot FILE] [--script FILE] [--scene NAME|FILE] [--classes] [--set KEY=VALUE]...\n"
    "                  [--now \"YYYY-MM-DD HH:MM:SS\"] [--pictures-dir DIR] [--monkey STEPS] [--tapper TAPS]\n"
    "                  [--size WxH]";

// Decimal digits, a minus before them at most: no blanks, no plus sign, nothing after.
bool toInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [at, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && at == end;
}

std::string defaultDataDir() {
    char* p = SDL_GetPrefPath("Scrubtopia", "Scrubtopia2");
    std::string dir = p ? p : "./scrubtopia-data";
    SDL_free(p);
    return dir;
}

// SCRUB_ASSETS, else those installed beside the program, else the source tree's it was built from.
std::string defaultAssetsDir() {
    if (const char* env = std::getenv("SCRUB_ASSETS"); env && *env) return env;
    char* base = SDL_GetBasePath();
    std::string programDir = base ? base : "";
    SDL_free(base);
    if (!programDir.empty()) {
        fs::path installed = (fs::path(programDir) / SCRUB_INSTALLED_ASSETS).lexically_normal();
        std::error_code ec;
        // Once there, it is the one: a broken install then says what is wrong with it instead of
        // quietly playing the build tree's assets.
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return std::string(SCRUB_SOURCE_DIR) + "/assets";
}

// Virtual point to window units, the inverse of the renderer's mapping of mouse events.
Vec2 virtualToWindow(const SdlRenderer& r, Vec2 v) {
    int w = 0, h = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(r.window(), &w, &h);
    r.screenSize(ow, oh);
    Vec2 out = r.view().toOutput(v);
    if (ow <= 0 || oh <= 0) return out;
    return {out.x * w / float(ow), out.y * h / float(oh)};
}

// WxH, each side 16 to 16384 pixels.
bool parseSize(const std::string& v, int& w, int& h) {
    auto x = v.find('x');
    long long a = 0, b = 0;
    if (x == std::string::npos || !toInt(v.substr(0, x), a) || !toInt(v.substr(x + 1), b)) return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

void pushSdlEvent(const SdlRenderer& r, const InputEvent& e) {
    SDL_Window* win = r.window();
    SDL_Event ev{};
    Vec2 wp = virtualToWindow(r, e.pos);
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerUp:
            ev.type = e.kind == InputEvent::Kind::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            ev.button.windowID = SDL_GetWindowID(win);
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.state = e.kind == InputEvent::Kind::PointerDown ? SDL_PRESSED : SDL_RELEASED;
            ev.button.x = static_cast<int>(wp.x);
            ev.button.y = static_cast<int>(wp.y);
            break;
        case InputEvent::Kind::PointerMove:
            ev.type = SDL_MOUSEMOTION;
            ev.motion.windowID = SDL_GetWindowID(win);
            ev.motion.x = static_cast<int>(wp.x);
            ev.motion.y = static_cast<int>(wp.y);
            break;
        case InputEvent::Kind::Back:
            ev.type = SDL_KEYDOWN;
            ev.key.windowID = SDL_GetWindowID(win);
            ev.key.state = SDL_PRESSED;
            ev.key.keysym.sym = SDLK_ESCAPE;
            ev.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            break;
        default: return;
    }
    SDL_PushEvent(&ev);
}

#ifndef __EMSCRIPTEN__
volatile std::sig_atomic_t g_stopSignal = 0;

void onStopSignal(int sig) { g_stopSignal = sig; }

// SIGTERM and SIGINT end a run as closing the window does: the frame loop stops and what is
// pending is saved. Set before SDL starts, which then leaves them to us; a signal ignored when we
// were started (nohup) stays ignored, and a second one ends the process at once.
void catchStopSignals() {
    for (int sig : {SIGTERM, SIGINT}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = onStopSignal;
        sa.sa_flags = SA_RESETHAND;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

void waitUntil(std::uint64_t counter) {
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (now >= counter) return;
    auto ms = static_cast<Uint32>((counter - now) * 1000 / SDL_GetPerformanceFrequency());
    if (ms > 0) SDL_Delay(std::min<Uint32>(ms, 100));
}
#endif

}  // namespace

bool parseArgs(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value\n" + kUsage;
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames" || a == "--seed") {
            if (!value(v)) return false;
            if (!toInt(v, n) || n < 0 || n > 0xffffffffLL) {
                error = a + " needs a whole number that is not negative, not " + quoteCut(v);
                return false;
            }
            if (a == "--frames") o.frames = static_cast<int>(std::min<long long>(n, 1 << 30));
            else {
                o.seed = static_cast<std::uint32_t>(n);
                o.seedGiven = true;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--monkey") {
            if (!value(v)) return false;
            if (!toInt(v, n) || n < 1 || n > 10'000'000) {
                error = "--monkey needs a number of steps from 1 to 10000000, not " + quoteCut(v);
                return false;
            }
            o.monkey = static_cast<int>(n);
        } else if (a == "--tapper") {
            if (!value(v)) return false;
            if (!toInt(v, n) || n < 1 || n > 10'000'000) {
                error = "--tapper needs a number of taps from 1 to 10000000, not '" + v + "'";
                return false;
            }
            o.tapper = static_cast<int>(n);
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
            if (o.scene.empty()) {
                error = "--scene needs a scene name or a file";
                return false;
            }
        } else if (a == "--classes") {
            o.listClasses = true;
        } else if (a == "--now") {
            if (!value(v)) return false;
            std::string why;
            if (!parseLocalTime(v, o.now, &why)) {
                error = "--now needs a local time \"YYYY-MM-DD HH:MM:SS\", not " + quoteCut(v) + ": " + why;
                return false;
            }
            o.fixedNow = true;
        } else if (a == "--pictures-dir") {
            if (!value(o.picturesDir)) return false;
        } else if (a == "--set") {
            if (!value(v)) return false;
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--set needs KEY=VALUE, not " + quoteCut(v);
                return false;
            }
            o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, o.width, o.height)) {
                error = "--size needs WIDTHxHEIGHT in pixels, each 16 to 16384, not " + quoteCut(v);
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        } else {
            error = "unknown option " + quoteCut(a) + "\n" + kUsage;
            return false;
        }
    }
    return true;
}

std::string helpText() {
    return std::string(kUsage) + "\n\nScript steps (--script FILE), one a line; OBJ is an object's path:\n" +
           Script::help();
}

namespace {
// False, with the lines logged, when a class name was registered twice.
bool registerClasses() {
    static const bool ok = [] {
        registerEngineClasses();
        registerGameClasses();
        for (const std::string& line : Registry::failures()) Log::error(line);
        return Registry::failures().empty();
    }();
    return ok;
}

// Where the window keeps the list of rasters its first frame drew, to make them at once next time.
std::string firstFrameRasters(const std::string& dataDir) {
#ifdef __EMSCRIPTEN__
    (void)dataDir;
    return {};
#else
    return (fs::path(dataDir) / "first-frame-rasters.txt").string();
#endif
}

// A name stands for assets/scene/<name>.json; anything with a '/' or a .json ending is a file.
std::string scenePath(const std::string& assets, const std::string& scene) {
    bool file = scene.find('/') != std::string::npos ||
                (scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0);
    return file ? scene : assets + "/scene/" + scene + ".json";
}

// What one run of the game draws on and plays with, for the frame loop.
struct FrameLoop {
    const AppOptions& opts;
    World& world;
    Script& script;
    SdlRenderer& renderer;
    ScreenPainter& painter;
    bool& drew;  // set by the render hook when the frame was drawn
    SdlEventSource& events;
    DesktopNotifier& notifier;
    Clock& clock;
    UrlOpener& opener;
    DesktopShareSheet& shareSheet;
    Monkey* monkey;
    Tapper* tapper;
};

// Plays frames until the run ends; 1 when the script failed, else 0.
int runFrames(const FrameLoop& f) {
    const AppOptions& opts = f.opts;
    World& world = f.world;
    Script& script = f.script;
    SdlRenderer& renderer = f.renderer;
    ScreenPainter& painter = f.painter;
    bool& drew = f.drew;
    SdlEventSource& events = f.events;
    UrlOpener& opener = f.opener;
    Monkey* monkey = f.monkey;
    Tapper* tapper = f.tapper;
    int status = 0;
    const bool scripted = !opts.script.empty();
    int limit = opts.frames >= 0 ? opts.frames : (opts.headless && !scripted && !monkey && !tapper ? 120 : -1);
    bool shown = false;
    std::uint64_t last = SDL_GetPerformanceCounter();
    for (int frame = 0; limit < 0 || frame < limit; ++frame) {
#ifndef __EMSCRIPTEN__
        if (g_stopSignal) {
            Log::info(std::string(g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM") + ": saving and stopping");
            break;
        }
#endif
        if (monkey && !monkey->beforeFrame(world)) break;
        if (tapper && !tapper->beforeFrame(world)) break;
        if (scripted) {
            if (!script.beforeFrame(world)) {
                Log::error("Script failed: " + script.failure());
                status = 1;
                break;
            }
            if (script.finished()) break;
        }
        double dt = 1.0 / 60;
        auto redraw = SdlEventSource::Redraw::None;
        if (!opts.headless) {
            std::vector<InputEvent> raw;
            events.poll(raw);
            // A resized window (or one moved to a screen of other density) is laid out anew.
            if (renderer.followWindow()) {
                world.setScreenSize(renderer.view().width, renderer.view().height);
                painter.invalidate();
            }
            redraw = events.takeRedraw();
            if (redraw >= SdlEventSource::Redraw::Draw) {
                renderer.contentsLost(redraw == SdlEventSource::Redraw::DrawAll);
                painter.invalidate();
            }
            for (auto& e : raw) world.pushInput(e);
            std::uint64_t now = SDL_GetPerformanceCounter();
            dt = std::clamp(double(now - last) / double(SDL_GetPerformanceFrequency()), 0.0, 0.1);
            last = now;
            if (scripted) dt = 1.0 / 60;
        }
        drew = false;
        // Components are shielded one by one; this catches what throws between them.
        try {
            world.step(dt);
        } catch (const std::exception& e) {
            Log::error("Frame " + std::to_string(frame) + ": " + e.what());
        }
        f.notifier.deliverDue(f.clock.now());
        opener.poll();
        f.shareSheet.poll();
        if (world.quitRequested()) break;
        // The frame just drawn may have sent the window only what changed, and nothing at all
        // when nothing did: an uncovered window gets the whole picture, now or next frame.
        if (redraw == SdlEventSource::Redraw::Show && !renderer.present()) painter.invalidate();
        if (!opts.headless && drew && !shown) {
            shown = true;
            Log::info("First frame shown");
        }
#ifdef __EMSCRIPTEN__
        if (!opts.headless && webWaitFrame()) last = SDL_GetPerformanceCounter();
#else
        // A frame shown through vsync waited for the display's refresh; any other waits here
        // for the next refresh's time instead of spinning.
        if (!opts.headless && !(drew && renderer.pacedByDisplay()))
            waitUntil(last + SDL_GetPerformanceFrequency() / 60);
#endif
    }
    return status;
}

// Where the game's files are and what the command line chose, once the settings and texts are read.
struct Setup {
    std::string assets, dataDir;
    DataFolderLock folderLock;
    Script script;
    // The world this run plays, while it is alive: the recordings stamp its game time.
    const World* running = nullptr;
};

// The classes, the data folder, the settings, the language and the script; a status to stop
// with when the run ends here.
std::optional<int> readOptions(const AppOptions& opts, Setup& setup) {
    // Registration first: it declares the settings' choices that the checks below use.
    if (!registerClasses()) return 2;
    if (opts.listClasses) {
        std::cout << Registry::reference();
        return 0;
    }
    setup.assets = opts.assetsDir.empty() ? defaultAssetsDir() : opts.assetsDir;
    setup.dataDir = opts.dataDir.empty() ? defaultDataDir() : opts.dataDir;
    const std::string& assets = setup.assets;
    std::error_code ec;
    fs::create_directories(setup.dataDir, ec);

    std::string error;
    // Two games on one folder would each save their whole store over the other's (a withdrawal in
    // one undone by the other's next save), so the second one stops.
    if (!setup.folderLock.acquire(setup.dataDir, error)) {
        Log::error(error + "; close it first");
        return 2;
    }
    const std::string locales = assets + "/locale";
    {
        std::vector<std::string> languages{"system", "en"};
        for (auto& code : availableLanguages(locales)) languages.push_back(code);
        Settings::declareChoices("language", std::move(languages));
    }
    if (!Settings::load(assets + "/settings.json", error)) {
        Log::error(error);
        return 2;
    }
    for (auto& [k, v] : opts.settings)
        if (!Settings::override(k, v, error)) {
            Log::error(error);
            return 2;
        }
    {
        std::string language = Settings::get("language", "system");
        if (language == "system")
            language = chooseLanguage(systemLanguages(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                                      std::getenv("LC_MESSAGES"), std::getenv("LANG")),
                                      availableLanguages(locales));
        if (Texts::use(language, locales) && language != "en") Log::info("Texts: " + language);
    }

    if (!opts.script.empty()) {
        std::string text, why;
        if (readRegularFile(opts.script, kMaxDataFileBytes, text, why) != ReadStatus::Ok) {
            Log::error(opts.script + ": cannot be read: " + why);
            return 2;
        }
        if (!setup.script.parse(text, opts.script, error)) {
            Log::error(error);
            return 2;
        }
    }
    return std::nullopt;
}

// What draws and plays the game: a window and sound, or headless stand-ins.
struct Backends {
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<AudioBackend> audio;
};

// False (the error logged) when there is nothing to draw with.
bool openBackends(const AppOptions& opts, const Setup& setup, Backends& backends) {
    const std::string& assets = setup.assets;
    std::string error;
    setPngEncoder(&sdlEncodePng);
#ifndef __EMSCRIPTEN__
    catchStopSignals();
    // The window's class (X11) and app id (Wayland) name the desktop entry, so a dock shows the
    // running game as the menu's entry, with its icon.
    if (!opts.headless) {
        setenv("SDL_VIDEO_X11_WMCLASS", SCRUB_DESKTOP_ID, 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", SCRUB_DESKTOP_ID, 0);
    }
#endif
    const int width = opts.width > 0 ? opts.width : kDesignWidth, height = opts.height > 0 ? opts.height : kDesignHeight;
    std::unique_ptr<SdlRenderer>& renderer = backends.renderer;
    renderer = opts.headless
                   ? SdlRenderer::createOffscreen(assets, &error, {}, width, height)
                   : SdlRenderer::createWindow(assets, &error, firstFrameRasters(setup.dataDir), width, height);
    if (!renderer) {
        Log::error(error);
        return false;
    }
    if (!renderer->checkFont(error)) {
        Log::error(error);
        return false;
    }

    // The clips are decoded in the background while the scene loads. After the window: it sets
    // SDL hints, which the decoding reads.
    if (opts.headless) {
        auto rec = std::make_unique<RecordingAudio>();
        rec->gameTime = [&running = setup.running] { return running ? running->time() : 0.0; };
        rec->assetsDir = assets;
        rec->setLogFile((fs::path(setup.dataDir) / "sounds.jsonl").string());
        backends.audio = std::move(rec);
    } else {
        auto sdl = std::make_unique<SdlAudio>(assets);
#ifdef __EMSCRIPTEN__
        sdl->fetchLater = webFetchLater;
#endif
        backends.audio = std::move(sdl);
    }
    return true;
}

// Headless runs (and SCRUB_NO_OPENER) never reach outside the machine; what they would hand out
// is in the outbox.
bool reachesOut(const AppOptions& opts) {
    const char* noOpener = std::getenv("SCRUB_NO_OPENER");
    return !opts.headless && !(noOpener && *noOpener);
}

std::string picturesDir(const AppOptions& opts, const Setup& setup) {
    std::string pictures = !opts.picturesDir.empty() ? opts.picturesDir : Settings::get("picturesDir");
    if (pictures.empty())
        pictures = opts.headless ? (fs::path(setup.dataDir) / "Pictures").string() : defaultPicturesDir();
    return pictures;
}

// The world's services beyond drawing and sound: the store, the clock and what leaves the game.
struct GameServices {
    Prefs prefs;
    Clock clock;
    Outbox outbox;
    std::unique_ptr<UrlOpener> opener;
    DesktopGallery gallery;
    DesktopShareSheet shareSheet;
    DesktopNotifier notifier;

    GameServices(const AppOptions& opts, const Setup& setup)
        : prefs(setup.dataDir),
          outbox(setup.dataDir),
          gallery(picturesDir(opts, setup)),
          // The window hands a shared picture to the desktop opener; headless runs only log it.
          shareSheet(reachesOut(opts)),
          notifier(setup.dataDir) {
#ifdef __EMSCRIPTEN__
        // The data folder is memory backed by IndexedDB: copy it there after each save, and save
        // when the page goes away (the frame loop does not run in a hidden tab).
        prefs.afterSave = webSyncFiles;
        webOnPageHidden([this] { prefs.Save(); });
#endif
        if (opts.fixedNow) clock.set(opts.now);
        if (!reachesOut(opts)) opener = std::make_unique<RecordingUrlOpener>();
#ifdef __EMSCRIPTEN__
        else opener = std::make_unique<WebUrlOpener>();
#else
        else opener = std::make_unique<DesktopUrlOpener>();
#endif
            // Headless runs (and the browser) show nothing on the desktop: the log line and the
            // outbox stand for it.
#ifdef __EMSCRIPTEN__
        DesktopNotifier::Show show = &DesktopNotifier::logLine;
#else
        DesktopNotifier::Show show = !reachesOut(opts) ? DesktopNotifier::Show(&DesktopNotifier::logLine)
                                                       : notifier.desktopShow(setup.assets + "/art");
#endif
        notifier.show = [this, &running = setup.running, show](const NotificationRequest& r) {
            outbox.record("notification_shown", toJson(r), running ? running->time() : 0.0, clock.now());
            show(r);
        };
    }
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;
};

// The world of one run, what draws it and what loaded its scene.
struct Session {
    World world;
    UiInput ui{world};
    // A frame that would show the picture already on the screen is not drawn at all.
    ScreenPainter painter;
    bool drew = false;
    SceneLoader loader{world};
    SdlRenderer& renderer;

    explicit Session(SdlRenderer& r) : painter(r), renderer(r) {}
    // A frame that is to be read back (a screenshot, one the game captures) is kept where
    // capture() finds it, drawn whole if the window's own picture cannot be read.
    void draw(bool read) {
        if (read && renderer.keepFrame()) painter.invalidate();
        drew = painter.paint(world, {0.55f, 0.85f, 0.9f, 1}) || drew;
    }
};

void setUpWorld(const AppOptions& opts, Setup& setup, Backends& backends, GameServices& services, Session& session) {
    World& world = session.world;
    // A played game must not repeat its "random" choices (the reminder's message) at every start.
    world.seed(opts.seedGiven || opts.headless ? opts.seed : std::random_device{}());
    world.services.prefs = &services.prefs;
    world.services.audio = backends.audio.get();
    world.services.renderer = backends.renderer.get();
    world.services.clock = &services.clock;
    world.services.outbox = &services.outbox;
    world.services.urlOpener = services.opener.get();
    world.services.gallery = &services.gallery;
    world.services.shareSheet = &services.shareSheet;
    world.services.notifier = &services.notifier;
    world.services.dataDir = setup.dataDir;
    world.services.assetsDir = setup.assets;
    world.setScreenSize(backends.renderer->view().width, backends.renderer->view().height);

    world.inputHandler = [&ui = session.ui](const std::vector<InputEvent>& ev) { ui.handle(ev); };
    // Headless runs draw only when a picture is wanted: software drawing of every frame would
    // cost more than the whole game logic of a test run.
    if (opts.headless)
        world.renderHook = [&session] {
            if (session.world.takeFrameRequest()) session.draw(true);
        };
    else world.renderHook = [&session] { session.draw(session.world.takeFrameRequest()); };
    setup.script.renderNow = [&session] { session.draw(true); };
}

// False (the error logged) when the scene or a panel cannot be loaded.
bool loadScene(const AppOptions& opts, const Setup& setup, Backends& backends, Session& session) {
    SceneLoader& loader = session.loader;
    loader.assetCheck = [&backends](FieldKind kind, const std::string& name, std::string& why) {
        if (kind == FieldKind::Clip) return backends.audio->checkClip(name, why);
        return backends.renderer->checkPicture(name, why);
    };
    if (!loader.loadTemplateDir(setup.assets + "/scene/panels") ||
        !loader.loadSceneOrTemplateFile(scenePath(setup.assets, opts.scene))) {
        Log::error(loader.error());
        return false;
    }
    return true;
}

// The frame loop and what follows it: the screenshot asked for, the reports, the world shut down.
int play(const AppOptions& opts, Setup& setup, Backends& backends, GameServices& services, Session& session) {
    SdlRenderer& renderer = *backends.renderer;
    Script& script = setup.script;
    World& world = session.world;
    // What came due while the game was closed is shown now, before this start schedules anew.
    services.notifier.deliverDue(services.clock.now());

    SdlEventSource events(renderer);
    if (!opts.headless) {
        const SdlRenderer* r = &renderer;
        script.inject = [r](const InputEvent& e) { pushSdlEvent(*r, e); };
    }
    std::unique_ptr<Monkey> monkey;
    if (opts.monkey > 0) monkey = std::make_unique<Monkey>(opts.monkey, opts.seed);
    std::unique_ptr<Tapper> tapper;
    if (opts.tapper > 0) tapper = std::make_unique<Tapper>(opts.tapper, opts.seed);
    int status = runFrames({opts, world, script, renderer, session.painter, session.drew, events, services.notifier,
                            services.clock, *services.opener, services.shareSheet, monkey.get(), tapper.get()});
    if (!opts.screenshot.empty()) {
        session.draw(true);
        std::string error;
        if (!savePng(renderer.capture(), opts.screenshot, &error)) {
            Log::error("Screenshot " + opts.screenshot + ": " + error);
            if (status == 0) status = 2;
        } else {
            Log::info("Screenshot saved to " + opts.screenshot);
        }
    }
    if (monkey) Log::info(monkey->report());
    if (tapper) Log::info(tapper->report(world));
    world.shutdown();
    return status;
}
}  // namespace

int runGame(const AppOptions& opts) {
    Setup setup;
    if (auto stop = readOptions(opts, setup)) return *stop;
    Backends backends;
    if (!openBackends(opts, setup, backends)) return 2;
    GameServices services(opts, setup);
    int status = 0;
    {
        // Before the world, so the world is gone when it lets go of it.
        struct Forget {
            const World*& running;
            ~Forget() { running = nullptr; }
        } forget{setup.running};
        Session session(*backends.renderer);
        setup.running = &session.world;
        setUpWorld(opts, setup, backends, services, session);
        if (!loadScene(opts, setup, backends, session)) return 2;
        status = play(opts, setup, backends, services, session);
    }
    services.prefs.Save();
#ifdef __EMSCRIPTEN__
    webOnPageHidden(nullptr);
#endif
    return status;
}

}  // namespace scrub
