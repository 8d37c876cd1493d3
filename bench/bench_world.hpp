#pragma once
// What the scene benches stand on: the game's classes registered once with a quiet log, and a
// world with recording stand-ins for sound and preferences whose input goes to the UI.
#include "null_renderer.hpp"

#include <vector>

#include "app/game_classes.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/platform.hpp"
#include "platform/prefs.hpp"
#include "platform/scene.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/world.hpp"

namespace scrub {

inline void registerBenchClasses() {
    static bool done = [] {
        registerPlatformClasses();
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
