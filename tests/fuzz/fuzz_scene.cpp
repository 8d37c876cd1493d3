// The scene and template loader. Input: template files separated by lines "=====" (named t0, t1,
// ... so they can include each other); the last part is also loaded as the scene. Whatever loads
// is built, woken and run for a frame.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/audio.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "engine/world_services.hpp"
#include "fuzz_common.hpp"
#include "services/prefs.hpp"

using namespace scrub;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::initOnce();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        std::size_t cut = text.find("\n=====\n", at);
        parts.push_back(text.substr(at, cut == std::string::npos ? std::string::npos : cut - at));
        if (cut == std::string::npos || parts.size() == 8) break;
        at = cut + 7;
    }
    auto dir = fuzz::scratch("scene");
    for (std::size_t i = 0; i < parts.size(); ++i) std::ofstream(dir / ("t" + std::to_string(i) + ".json")) << parts[i];

    Prefs prefs("");
    RecordingAudio audio;
    Clock clock;
    {
        World world;
        world.services.prefs = &prefs;
        world.services.audio = &audio;
        world.services.clock = &clock;
        SceneLoader loader(world);
        loader.assetCheck = [](FieldKind, const std::string& name, std::string& why) {
            why = "picture '" + name + "': not found";
            return name != "missing";
        };
        if (loader.loadTemplateDir(dir.string())) {
            for (std::size_t i = 0; i < parts.size(); ++i)
                if (const Template* t = loader.find("t" + std::to_string(i))) loader.instantiate(*t, nullptr);
            world.step(1.0 / 60);
        }
        if (loader.loadSceneText(parts.back(), "scene.json")) world.step(1.0 / 60);
        world.shutdown();
    }
    Log::clear();
    return 0;
}
