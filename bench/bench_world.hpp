#pragma once
// What the scene benches stand on: the game's classes registered once with a quiet log, and a
// world with recording stand-ins for sound and preferences whose input goes to the UI.
#include "null_renderer.hpp"

#include <vector>

#include "app/game_classes.hpp"
#include "base/log.hpp"
#include "engine/audio.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "services/prefs.hpp"
#include "ui/engine_classes.hpp"
#include "ui/ui_system.hpp"

namespace scrub {

inline void registerBenchClasses() {
    static bool done = [] {
        registerEngineClasses();
        registerGameClasses();
        Log::setEcho(false);
        Log::setCapacity(1000);
        return true;
    }();
    (void)done;
}

// Draws into the null renderer until a bench points world.services.renderer elsewhere.
struct BenchWorld {
    RecordingAudio audio;
    Prefs prefs{""};
    NullRenderer renderer;
    World world;
    UiInput ui{world};
    SceneLoader loader{world};

    BenchWorld() {
        registerBenchClasses();
        world.services.audio = &audio;
        world.services.prefs = &prefs;
        world.services.renderer = &renderer;
        world.inputHandler = [this](const std::vector<InputEvent>& ev) { ui.handle(ev); };
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;
};

}  // namespace scrub
