#pragma once
#include <string>

#include "support/test_world.hpp"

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

// The shared test world with the app-wide objects above a step away.
struct CleaningWorld : WorldTest {
    void loadServices() { ASSERT_TRUE(loadScene(kServicesScene, "services.json")); }

    // Analytics lines that report the screen.
    int screenViews(const std::string& screen) const {
        int n = 0;
        for (auto& line : jsonLines("analytics.jsonl"))
            n += line.value("type", "") == "screen" && line.value("name", "") == screen;
        return n;
    }
};

}  // namespace scrub::test
