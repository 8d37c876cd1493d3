// The script reader and player. Input: a script. One that reads is played over a small scene for a
// bounded number of frames: no step may throw, abort or wait past the bound.
#include <cstddef>
#include <cstdint>

#include "app/script.hpp"
#include "engine/audio.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "engine/world_services.hpp"
#include "fuzz_common.hpp"
#include "services/prefs.hpp"
#include "ui/ui_system.hpp"

using namespace scrub;

namespace {
// The button's 80 by 80 collider gives a script's taps something to hit, and Light starts inactive
// so that a script can also name an object that is present but not shown. The text is fixed, so a
// failure to load it traps below, whatever the input was.
const char* kScene = R"({"objects": [{"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera",
  "children": [{"name": "Panel", "children": [
    {"name": "Button", "position": [100, 0], "components": [{"type": "BoxCollider", "size": [80, 80, 1]},
      {"type": "UIButton"}]},
    {"name": "Light", "active": false}]}]}]}]})";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::initOnce();
    Script script;
    std::string error;
    if (!script.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script", error)) {
        // A refused script has to say which file and line it stopped at, so a message without this
        // beginning counts as a failure.
        if (error.rfind("fuzz.script line ", 0) != 0) __builtin_trap();
        return 0;
    }
    auto dir = fuzz::scratch("script");
    Prefs prefs("");
    RecordingAudio audio;
    Clock clock;
    {
        World world;
        world.services.prefs = &prefs;
        world.services.audio = &audio;
        world.services.clock = &clock;
        world.services.dataDir = dir.string();
        UiInput ui(world);
        world.inputHandler = [&ui](const std::vector<InputEvent>& e) { ui.handle(e); };
        SceneLoader loader(world);
        if (!loader.loadSceneText(kScene, "scene.json")) __builtin_trap();
        script.screenshotDir = dir.string();
        // At 60 frames a second, 600 frames are ten seconds of game time. The bound ends a script
        // that waits for something that never comes, and a false from beforeFrame ends the run
        // early without counting as a failure.
        for (int frame = 0; frame < 600 && !script.finished(); ++frame) {
            if (!script.beforeFrame(world)) break;
            world.step(1.0 / 60);
        }
        world.shutdown();
    }
    Log::clear();
    return 0;
}
