#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "helpers.hpp"
#include "platform/audio.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
#include "platform/ui/ui_system.hpp"

namespace scrub::test {

// The app-wide objects the tidying screen talks to: sounds with real clip names, the game
// manager, the ad manager (for "FirstSessionPlayed"), analytics, and the camera panels go under.
inline const char* kServicesScene = R"({"objects": [
  {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager", "analytics": "/Analytics"}]},
  {"name": "SoundManager", "components": [
     {"type": "AudioSource"},
     {"type": "SoundManager", "inGameLoopAudioSource": "/SoundManager/Loop", "buttonClickSound": "button_click",
      "button1ClickSound": "place", "trashSound": "trash", "disgustingSound": ["disgust"], "HappySound": ["happy"]}],
   "children": [{"name": "Loop", "components": [{"type": "AudioSource", "loop": true}]}]},
  {"name": "Ads", "components": [{"type": "AdvertisementManager"}]},
  {"name": "Analytics", "components": [{"type": "AnalyticsClient"}, {"type": "GoogleAnalytics", "GAComponent": "/Analytics"}]},
  {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera"}]}
]})";

// A headless world with recorded sound, in-memory preferences, pointer input and its own data
// folder; each test gets a fresh one.
struct CleaningWorld : ::testing::Test {
    // Declared before the world, which still talks to them while it tears its objects down.
    RecordingAudio audio;
    Prefs prefs{""};
    World world;
    UiInput ui{world};
    SceneLoader loader{world};
    std::string dataDir;

    CleaningWorld() {
        world.services.audio = &audio;
        world.services.prefs = &prefs;
        world.inputHandler = [this](const std::vector<InputEvent>& ev) { ui.handle(ev); };
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : leaf)
            if (c == '/') c = '_';
        dataDir = (std::filesystem::temp_directory_path() / "scrub-cleaning" / leaf).string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        world.services.dataDir = dataDir;
        Log::clear();
    }
    ~CleaningWorld() override { std::filesystem::remove_all(dataDir); }

    void loadServices() { ASSERT_TRUE(loader.loadSceneText(kServicesScene, "services.json")) << loader.error(); }
    GameObject* camera() { return world.FindWithTag("Camera"); }

    // A template from text, copied under the camera (or the scene root when there is none).
    GameObject* spawn(const std::string& name, const std::string& json) {
        EXPECT_TRUE(loader.loadTemplateText(name, json, name + ".json")) << loader.error();
        const Template* t = loader.find(name);
        return t ? loader.instantiate(*t, camera()) : nullptr;
    }

    // --- the finger, in world coordinates
    void press(Vec3 at) {
        finger = at;
        world.pushInput({InputEvent::Kind::PointerDown, worldToScreen({at.x, at.y})});
        world.step(1.0 / 60);
    }
    // Moves the held finger to the point in even steps, one frame each.
    void moveTo(Vec3 to, int frames = 12) {
        Vec3 from = finger;
        for (int i = 1; i <= frames; ++i) {
            Vec3 p = lerp(from, to, float(i) / float(frames));
            world.pushInput({InputEvent::Kind::PointerMove, worldToScreen({p.x, p.y})});
            world.step(1.0 / 60);
        }
        finger = to;
    }
    void release() {
        world.pushInput({InputEvent::Kind::PointerUp, worldToScreen({finger.x, finger.y})});
        world.step(1.0 / 60);
    }
    // Picks the object up at its centre, carries it so its centre lands on the point, lets go.
    void dragOnto(GameObject& o, Vec3 to) {
        press(o.position());
        moveTo(to);
        world.runFrames(3);
        release();
    }

    // How often the clip was started ("oneshot" over the music, or "play" on a source's voice).
    int played(const std::string& clip, const std::string& what = "oneshot") const {
        int n = 0;
        for (auto& e : audio.events) n += e.clip == clip && e.what == what;
        return n;
    }
    // Analytics lines that report the screen.
    int screenViews(const std::string& screen) const {
        std::ifstream in(dataDir + "/analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("\"screen\"") != std::string::npos && line.find("\"" + screen + "\"") != std::string::npos;
        return n;
    }

    Vec3 finger;
};

inline void expectNear(Vec3 got, Vec3 want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace scrub::test
