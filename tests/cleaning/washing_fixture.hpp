/*
 * Sets up a washing scene for tool tests and wraps the scene lookups they need in one-line
 * helpers. A test calls build() first, which loads the service objects and then spawns the stage;
 * it then presses, advances time with steps() and lifts, and reads bar, hint, alpha, sound and
 * message counts. The accessors dereference their lookups without a null check, so they need a
 * successful build() and paths that exist. The finger position is shared state: pressAt() writes
 * it and lift() reads it.
 */
#pragma once
#include <string>

#include "cleaning_fixture.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "ui/audio_source.hpp"
#include "ui/widgets.hpp"

namespace scrub::test {

// Stands in for a washing scene: counts the step-done messages that reach it.
class WashCounter : public Component {
    SCRUB_COMPONENT(WashCounter)
public:
    int washing = 0, flowers = 0, chain = 0;
    void EnablewashingItem() { ++washing; }
    void ActiveFlowers() { ++flowers; }
    void ActiveChain() { ++chain; }
};

// The app-wide objects the tools talk to, with every tool sound set.
inline const char* kToolServices = R"({"objects": [
  {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "SoundManager", "components": [
     {"type": "AudioSource"},
     {"type": "SoundManager", "inGameLoopAudioSource": "/SoundManager/Loop", "brushSound": "brush",
      "soapSound": "soap", "showerSound": "shower", "becteriaSound": ["bacteria"], "HappySound": ["happy"]}],
   "children": [{"name": "Loop", "components": [{"type": "AudioSource", "loop": true}]}]},
  {"name": "Shine", "components": [{"type": "EmitShineParticles"}, {"type": "AudioSource", "clip": "shine"},
                                   {"type": "ParticleEmitter"}]},
  {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera"}]}
]})";

// A progress bar inside its frame, hidden until a tool's first press; a gesture hint.
inline std::string barAndHint() {
    // Two sibling objects joined by a comma with no outer brackets, so the text is only valid
    // inside a children array.
    return R"({"name": "BarFrame", "active": false, "children": [
              {"name": "Bar", "components": [{"type": "UIProgressBar", "width": 200, "height": 20}]}]},
            {"name": "Hint", "components": [{"type": "UITexture", "depth": 40}]})";
}

// A target object: tag, place, starting alpha, a solid (non-trigger) box.
inline std::string target(const std::string& name, const std::string& tag, float x, float y, float alpha,
                          float size = 200) {
    // Name and tag are pasted in unescaped, so they must not contain quotes or backslashes.
    // Numbers go through std::to_string, which keeps six decimals: alpha 0.5 becomes 0.500000.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(],
      "components": [{"type": "UITexture", "depth": 2, "color": [1, 1, 1, )" +
           std::to_string(alpha) + R"(]},
                     {"type": "BoxCollider", "isTrigger": false, "size": [)" +
           std::to_string(size) + ", " + std::to_string(size) + R"(, 1]}]})";
}

struct WashingWorld : CleaningWorld {
    GameObject* stage = nullptr;

    // The stage: a WashCounter with the bar, the hint and the given children.
    void build(const std::string& children) {
        // Registered before the stage is spawned, because its JSON refers to WashCounter by type
        // name.
        Registry::add(WashCounter::staticClass());
        // A failed ASSERT returns from build() only; the calling test carries on, with stage still
        // null.
        ASSERT_TRUE(loader.loadSceneText(kToolServices, "services.json")) << loader.error();
        // A comma always precedes the children, so pass at least one object, with several
        // separated by commas.
        stage = spawn("stage", R"({"name": "Stage", "components": [{"type": "WashCounter"}], "children": [)" +
                                   barAndHint() + ", " + children + "]}");
        ASSERT_NE(stage, nullptr);
        world.step(kStep);
        // Drops sounds recorded during setup, so a test sees only those it causes.
        audio.events.clear();
    }

    // One frame of exactly one physics step.
    static constexpr double kStep = World::kFixedStep;
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(kStep);
    }
    void pressAt(GameObject& o) {
        finger = o.position();
        world.pushInput({InputEvent::Kind::PointerDown, worldToScreen(world, {finger.x, finger.y})});
    }
    // Releases at the stored finger position, even if the pressed object has moved since.
    void lift() { world.pushInput({InputEvent::Kind::PointerUp, worldToScreen(world, {finger.x, finger.y})}); }

    GameObject* obj(const std::string& path) const { return stage->find(path); }
    float alpha(const std::string& path) const { return obj(path)->GetComponent<UITexture>()->alpha(); }
    void setAlpha(const std::string& path, float a) { obj(path)->GetComponent<UITexture>()->setAlpha(a); }
    float bar() const { return obj("BarFrame/Bar")->GetComponent<UIProgressBar>()->value(); }
    bool barShown() const { return obj("BarFrame")->activeSelf(); }
    bool hintShown() const { return obj("Hint")->activeSelf(); }
    const WashCounter& messages() const { return *stage->GetComponent<WashCounter>(); }
    GameManager& gm() const { return *managers(world).game(); }
    AudioSource& loop() const { return *world.find("/SoundManager/Loop")->GetComponent<AudioSource>(); }
    // Both checks matter: a stopped source may still hold the clip's name.
    bool looping(const std::string& clip) const { return loop().isPlaying() && loop().clip.name == clip; }
    bool shining() const { return world.find("/Shine")->GetComponent<ParticleEmitter>()->emit; }
};

}  // namespace scrub::test
