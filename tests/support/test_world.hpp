#pragma once
#include <gtest/gtest.h>
#include <map>

#include <string>
#include <vector>

#include "backends/headless/recording_services.hpp"
#include "base/log.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "engine/audio.hpp"
#include "engine/render.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "services/outbox.hpp"
#include "services/prefs.hpp"
#include "support/probe.hpp"
#include "ui/ui_system.hpp"

namespace scrub::test {

// A headless world as the game runs it, for tests: recording services (sound, links, gallery,
// share, notifications), in-memory preferences, a fixed clock, an outbox and a data folder of its
// own, pointer input through the UI, and a scene loader. Build a small scene with spawn() and
// loadSceneText(), or the real one with loadGame().
class TestWorld {
    // First, so it goes last: the folder outlives everything that may still write into it.
    struct Folder {
        std::string path;
        Folder();
        ~Folder();
    } m_folder;

public:
    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Declared before the world, which still talks to them while it tears its objects down.
    RecordingAudio audio;
    Prefs prefs{""};
    Clock clock;
    RecordingUrlOpener opener;
    RecordingGallery gallery;
    RecordingShareSheet shareSheet;
    RecordingNotifier notifier;
    const std::string dataDir = m_folder.path;
    Outbox outbox{dataDir};
    // Mutable: a lookup of a manager may create it, and the tests' const helpers look them up.
    mutable World world;
    UiInput ui{world};
    SceneLoader loader{world};

    // Applied over assets/settings.json by loadGame, as --set does.
    std::map<std::string, std::string> settingOverrides;

    // --- building
    // The game's settings, every panel template and assets/scene/<scene>.json; the world has not
    // run a frame yet.
    ::testing::AssertionResult loadGame(const std::string& scene = "game");
    ::testing::AssertionResult loadScene(const std::string& json, const std::string& label = "scene.json");
    // A template from text, copied under the camera (or the scene root when there is none).
    GameObject* spawn(const std::string& name, const std::string& json);
    GameObject* camera() const;

    // --- looking
    // As scripts name objects: a path from the root ("/UI Root/..."), or under the panels, topmost first.
    GameObject* find(const std::string& path);
    GameNavigationController* nav() const { return managers(world).navigation(); }
    // The top of the navigation stack, "(empty)" without one.
    std::string state() const;
    // Pushes the state and runs two frames, so the panel is shown and has had its first frame.
    ::testing::AssertionResult show(GameNavigationController::GameState s);

    // --- the finger
    // Press and release on the centre of the object's collider (its position without one).
    ::testing::AssertionResult tap(const std::string& path);
    void press(Vec3 at);  // world coordinates
    // Moves the held finger to the point in even steps, one frame each.
    void moveTo(Vec3 to, int frames = 12);
    void release();
    // Picks the object up at its centre, carries it so its centre lands on the point, lets go.
    void dragOnto(GameObject& o, Vec3 to);
    void back();
    // Taps the asked digits on the shown grown-up gate, as a grown-up would (right = false: one
    // wrong digit), and runs a frame.
    ::testing::AssertionResult answerGate(bool right = true);
    Vec3 finger;

    // --- time
    void frames(int n) { world.runFrames(n); }
    // Runs frames until n more fixed physics steps have run.
    void steps(int n);
    void seconds(double s) { world.runSeconds(s); }

    // --- outputs
    // Whether an error line containing the text was logged.
    ::testing::AssertionResult loggedError(const std::string& text) const;
    // How often the clip was started ("oneshot" over the music, or "play"/"loop" on a source's voice).
    int played(const std::string& clip, const std::string& what = "oneshot") const;
    // Lines of a JSON-lines file in the data folder.
    std::vector<nlohmann::json> jsonLines(const std::string& file) const;
};

// A test fixture that is a TestWorld.
struct WorldTest : ::testing::Test, TestWorld {};

inline void expectNear(Vec3 got, Vec3 want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace scrub::test
