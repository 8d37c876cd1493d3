#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/registry.hpp"

namespace scrub {

class BoxCollider;
class GameManager;
class ParticleEmitter;
class SoundManager;
class UITexture;

// What the washing tools share: the progress bar whose parent is its frame, the texture widget of
// a touched object, the spray switch, the sounds and the shine.
namespace tool {

// The texture widget of the object, or null.
UITexture* textureOf(const GameObject& o);
// Adds to the texture's alpha; the model keeps it unclamped. Null does nothing.
void addAlpha(UITexture* t, float by);
float alphaOf(const UITexture* t);

// First press only: shows the bar's frame with the bar at 0, and sets shown.
void showBarOnce(const ObjRef& bar, bool& shown);
// The bar's value plus step (the widget clamps it to 0..1).
void advanceBar(const ObjRef& bar, float step);
// Hides the bar together with its frame.
void hideBarFrame(const ObjRef& bar);

void setActive(const ObjRef& o, bool on);
void setEmission(const Ref<ParticleEmitter>& p, bool on);

// Stops the in-game loop of the world's sound manager, if it has one.
void stopLoop(World& w);

// The scene-wide shine burst, where the work was done.
void shineAt(const GameObject& where);

// One error line per component and problem, so a scene mistake is seen without flooding the log
// once per physics step.
class SceneErrors {
public:
    void report(const Component& c, const std::string& what);

private:
    std::vector<std::string> m_seen;
};

}  // namespace tool

// The life cycle the contact tools share. Press: the hint goes, the bar is shown at 0 on the first
// press only, the particles and the loop sound start. Release: they stop (and the hint comes back
// where the rule says so, until the end). Each physics step inside the trigger, on the rule's
// target tag and while pressed: the touched texture's alpha moves by the step, the bar by its own
// step, and crossing the threshold ends the tool. A tool gives its rule and overrides only where it
// differs; it binds the shared fields under the names its scene uses.
class ContactTool : public Component {
    SCRUB_COMPONENT(ContactTool)
public:
    enum class End { Above, Below };
    struct Rule {
        const char* targetTag;
        float step;  // added to the touched texture's alpha each contact step; 0 leaves it
        float barStep;  // 0: the tool moves its bar itself, or has none
        End end;
        float threshold;
        void (SoundManager::*loopSound)();  // null: a silent tool
        bool hintBack;  // the hint comes back on each release before the end
        const char* message;  // sent upward at the end; null: none
    };

    ObjRef hint;
    Ref<ParticleEmitter> particles;
    ObjRef progressBar;

    bool isPressed() const { return m_pressed; }
    // The UI toolkit's press handler; public so a scene's own code can press the tool too.
    void OnPress(bool down) override { press(down); }

protected:
    virtual const Rule& rule() const = 0;
    // The object the finger drags, hidden at the end: the tool's own, or its parent where the
    // trigger sits on a child (brush head, spray end).
    virtual GameObject& dragged() { return gameObject(); }
    // Extras of a press or release (tilt, water stream), after the shared part.
    virtual void pressExtras(bool /*down*/) {}
    // Each contact step, before the touched texture is looked at; false ends the step there.
    virtual bool beforeTouched(GameObject& /*touched*/) { return true; }
    // Each contact step, after the touched texture has moved.
    virtual void afterTouched(UITexture& /*touched*/) {}
    // The threshold was crossed: by default the tool ends at once.
    virtual void finish(GameObject& touched);

    void press(bool down);
    void Start() override;
    // Every physics step of overlap counts, the first one included.
    void OnTriggerEnter(BoxCollider& other) override { contact(other); }
    void OnTriggerStay(BoxCollider& other) override { contact(other); }

    bool m_done = false;  // the end was reached once: the hint stays away from then on
    tool::SceneErrors m_errors;

private:
    void contact(BoxCollider& other);
    // Carried and let go away from its target before its end: it says no as it glides back.
    bool droppedOffTarget();
    bool m_pressed = false;
    bool m_progressShown = false;
    bool m_ended = false;  // the threshold was crossed, whatever the tool's own end does then
    Vec3 m_pressedAt;
};

// The cleaner and the brush: each contact step also moves the foam the scene handed them, and
// their end fades the dragged tool for a second before it hides and reports, once.
class FoamTool : public ContactTool {
public:
    // The foam textures, one per fixture model (the toilet's: all its patches). Only those shown
    // take part: the scene's model toggle says which fixture is being washed.
    std::vector<Ref<UITexture>> shampu;
    // Where the scene's foams are, so no include lists them: every object tagged kFoamTag below it
    // (the scene's Fixture) with a UITexture joins shampu when the tool starts.
    ObjRef foamsUnder;
    static constexpr const char* kFoamTag = "Soap";

    struct Foam {
        float step;  // added to each shown foam texture's alpha each contact step
        float barStep;  // the bar moves with the foam, and only where some foam is shown
        const char* hideMethod;  // run by name 1 s after the end
    };

protected:
    virtual const Foam& foam() const = 0;
    void Start() override;
    void pressExtras(bool down) override;
    bool beforeTouched(GameObject& touched) override;
    // Held on its full target the tool ends again every step of its fade, each time scheduling
    // one more hideMethod; only the first of those reports.
    void finish(GameObject& touched) override;
    void hideAndReport();

private:
    bool m_reported = false;
};

}  // namespace scrub
