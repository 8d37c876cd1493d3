/*
 * Connects a game world to the fixture's own services, loads scenes into it and drives it as a
 * player would. Taps, drags and the back key become input events that are queued in screen
 * coordinates and followed by one or more frames. A test loads a scene first, then acts, then
 * reads the outcome from the panel stack, the log, the audio events or files in the data folder.
 * Helpers returning an AssertionResult leave it to the caller to assert on it.
 */
#include "support/test_world.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/script.hpp"
#include "base/settings.hpp"
#include "core/grown_up_gate.hpp"
#include "engine/physics.hpp"
#include "ui/audio_source.hpp"

namespace scrub::test {
namespace fs = std::filesystem;

namespace {
const std::string kAssets = std::string(SCRUB_SOURCE_DIR) + "/assets";

// Aims at the middle of the collider's box, which need not be the object's position: a box from x
// 2 to x 6 is hit at 4. Without a collider the position itself is used.
Vec2 screenPointOf(GameObject& o) {
    if (auto* c = o.GetComponent<BoxCollider>()) {
        auto b = c->worldBox();
        return worldToScreen(o.world(), {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2});
    }
    Vec3 p = o.position();
    return worldToScreen(o.world(), {p.x, p.y});
}
}  // namespace

TestWorld::Folder::Folder() {
    // The serial keeps folders apart when one test builds several worlds: the first gets
    // "0-Suite.Name", the next "1-Suite.Name".
    static int serial = 0;
    std::string leaf = std::to_string(serial++);
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        leaf += std::string("-") + info->test_suite_name() + "." + info->name();
    // Names of parameterised tests contain slashes, and create_directory makes one level only, so
    // a slash left in would ask for a parent that does not exist.
    for (char& c : leaf)
        if (c == '/') c = '_';
    // Under the test process's own temporary folder (tests/support/main.cpp), so nobody else's.
    path = (fs::temp_directory_path() / leaf).string();
    std::error_code ec;
    // create_directory returns false without an error when the folder already exists. That counts
    // as failure too, since a world must not start with another's data.
    if (!fs::create_directory(path, ec) || ec) {
        std::fprintf(stderr, "tests: cannot make the data folder %s: %s\n", path.c_str(),
                     ec ? ec.message().c_str() : "it is there already");
        std::abort();
    }
}

TestWorld::Folder::~Folder() {
    // With an error code remove_all reports failure without a filesystem exception, which must not
    // leave a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

TestWorld::TestWorld() {
    Services& s = world.services;
    s.audio = &audio;
    s.prefs = &prefs;
    s.clock = &clock;
    s.urlOpener = &opener;
    s.gallery = &gallery;
    s.shareSheet = &shareSheet;
    s.notifier = &notifier;
    s.outbox = &outbox;
    s.dataDir = dataDir;
    s.assetsDir = kAssets;
    // A fixed, known wall clock: Sunday 3 March 2024, 14:05:09 local time.
    std::int64_t t = 0;
    parseLocalTime("2024-03-03 14:05:09", t);
    clock.set(t);
    // Both lambdas capture this, so the fixture has to stay at one address while its world is in
    // use.
    world.inputHandler = [this](const std::vector<InputEvent>& ev) { ui.handle(ev); };
    audio.gameTime = [this] { return world.time(); };
    // The log and the journal are shared by the whole process, so a new world also wipes what an
    // earlier one in the same test recorded.
    Log::clear();
    Probe::journal().clear();
}

TestWorld::~TestWorld() = default;

::testing::AssertionResult TestWorld::loadGame(const std::string& scene) {
    std::string error;
    if (!Settings::load(kAssets + "/settings.json", error)) return ::testing::AssertionFailure() << error;
    // Overrides are applied after the settings file and before anything is loaded, so a test must
    // fill settingOverrides before calling loadGame.
    for (const auto& [key, value] : settingOverrides)
        if (!Settings::override(key, value, error)) return ::testing::AssertionFailure() << error;
    // A failed template load skips the scene, so the error reported belongs to the step that
    // failed.
    if (!loader.loadTemplateDir(kAssets + "/scene/panels") ||
        !loader.loadSceneFile(kAssets + "/scene/" + scene + ".json"))
        return ::testing::AssertionFailure() << loader.error();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TestWorld::loadScene(const std::string& json, const std::string& label) {
    if (!loader.loadSceneText(json, label)) return ::testing::AssertionFailure() << loader.error();
    return ::testing::AssertionSuccess();
}

GameObject* TestWorld::camera() const { return world.FindWithTag("Camera"); }

GameObject* TestWorld::spawn(const std::string& name, const std::string& json) {
    // A failed expectation is recorded but does not stop the test, so the caller may still get
    // null back when no template of that name is found.
    EXPECT_TRUE(loader.loadTemplateText(name, json, name + ".json")) << loader.error();
    const Template* t = loader.find(name);
    return t ? loader.instantiate(*t, camera()) : nullptr;
}

GameObject* TestWorld::find(const std::string& path) { return Script::resolve(world, path); }

std::string TestWorld::state() const {
    auto* n = nav();
    if (!n || n->stack().empty()) return "(empty)";
    return gameStateName(n->stack().back());
}

::testing::AssertionResult TestWorld::show(GameNavigationController::GameState s) {
    auto* n = nav();
    if (!n) return ::testing::AssertionFailure() << "there is no navigation controller";
    n->PushPanel(s);
    // The state is compared only after two frames, so a panel that has been covered or closed by
    // then counts as a failure.
    frames(2);
    if (state() != gameStateName(s))
        return ::testing::AssertionFailure() << "showing " << gameStateName(s) << " left the state at " << state();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TestWorld::tap(const std::string& path) {
    GameObject* o = find(path);
    if (!o) return ::testing::AssertionFailure() << "no object '" << path << "'";
    Vec2 p = screenPointOf(*o);
    world.pushInput({InputEvent::Kind::PointerDown, p});
    // Press and release are queued together, before the single frame below is run.
    world.pushInput({InputEvent::Kind::PointerUp, p});
    frames(1);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TestWorld::answerGate(bool right) {
    // A missing controller, a panel not yet created and a panel of another type all end up as null
    // here, and so share one failure message.
    auto* n = nav();
    auto* gate = n ? dynamic_cast<GrownUpGatePopup*>(n->createdPanel(GameNavigationController::GameState::GrownUpGate))
                   : nullptr;
    if (!gate || !gate->gameObject().activeInHierarchy())
        return ::testing::AssertionFailure() << "no grown-up gate is shown";
    auto buttons = gate->buttonsToTap(right);
    if (buttons.empty()) {  // shown outside a frame: its question comes with the first one
        frames(1);
        buttons = gate->buttonsToTap(right);
    }
    if (buttons.empty()) return ::testing::AssertionFailure() << "the grown-up gate has asked nothing yet";
    // All the points are worked out and queued before the frame runs, so no tap can shift the
    // target of a later one.
    for (GameObject* b : buttons) {
        Vec2 p = screenPointOf(*b);
        world.pushInput({InputEvent::Kind::PointerDown, p});
        world.pushInput({InputEvent::Kind::PointerUp, p});
    }
    frames(1);
    return ::testing::AssertionSuccess();
}

void TestWorld::press(Vec3 at) {
    // Remembered in world coordinates, as the start for moveTo and the place where release lets
    // go.
    finger = at;
    world.pushInput({InputEvent::Kind::PointerDown, worldToScreen(world, {at.x, at.y})});
    world.step(1.0 / 60);
}

void TestWorld::moveTo(Vec3 to, int n) {
    Vec3 from = finger;
    // Counting from 1 skips the point already pressed and ends exactly on the target: from x 0 to
    // 10 with n 5, the moves go to 2, 4, 6, 8 and 10, one per frame. With n 0 no move is sent, yet
    // finger still jumps to the target.
    for (int i = 1; i <= n; ++i) {
        Vec3 p = lerp(from, to, float(i) / float(n));
        world.pushInput({InputEvent::Kind::PointerMove, worldToScreen(world, {p.x, p.y})});
        world.step(1.0 / 60);
    }
    finger = to;
}

void TestWorld::release() {
    world.pushInput({InputEvent::Kind::PointerUp, worldToScreen(world, {finger.x, finger.y})});
    world.step(1.0 / 60);
}

void TestWorld::dragOnto(GameObject& o, Vec3 to) {
    press(o.position());
    moveTo(to);
    // The finger rests on the target for three frames before it lifts.
    frames(3);
    release();
}

void TestWorld::back() {
    world.pushInput({InputEvent::Kind::Back, {}});
    frames(1);
}

void TestWorld::steps(int n) {
    // Counts physics steps rather than frames, and stops after the first frame that reaches the
    // target, so the world's physics has to be advancing.
    const std::uint64_t until = world.physicsStepCount() + static_cast<std::uint64_t>(n);
    while (world.physicsStepCount() < until) world.step(1.0 / 60);
}

::testing::AssertionResult TestWorld::loggedError(const std::string& text) const {
    if (Log::contains(text, LogLevel::Error)) return ::testing::AssertionSuccess();
    auto fail = ::testing::AssertionFailure();
    // Lists the errors that were logged, because main turns their echo off and the report would
    // not show them otherwise.
    fail << "no error line containing \"" << text << "\"; the errors were:";
    for (auto& r : Log::records())
        if (r.level == LogLevel::Error) fail << "\n  " << r.text;
    return fail;
}

int TestWorld::played(const std::string& clip, const std::string& what) const {
    int n = 0;
    // Each event matching both clip and what adds one, as true converts to 1.
    for (auto& e : audio.events) n += e.clip == clip && e.what == what;
    return n;
}

std::vector<nlohmann::json> TestWorld::jsonLines(const std::string& file) const {
    std::vector<nlohmann::json> out;
    // A file that cannot be opened gives no lines and so an empty result. A malformed line does
    // not throw: it is kept as a discarded value, so the count still matches the non-empty lines.
    std::ifstream in(fs::path(dataDir) / file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

}  // namespace scrub::test
