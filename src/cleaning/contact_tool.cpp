/*
 * Turns presses and trigger overlaps into washing progress for the tools built on it. A press
 * opens the gate, each contact then moves the touched texture and the bar, and crossing the rule's
 * threshold calls finish, which derived tools may replace. FoamTool also moves the shown foam and
 * delays its hiding. The small helpers at the top skip unset scene references, so a tool without a
 * bar or particles can use the same path.
 */
#include "cleaning/contact_tool.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "cleaning/emit_shine_particles.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "core/touch_cue.hpp"
#include "engine/physics.hpp"
#include "ui/particles.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

namespace scrub {
namespace tool {

UITexture* textureOf(const GameObject& o) { return o.GetComponent<UITexture>(); }

void addAlpha(UITexture* t, float by) {
    if (t) t->setAlpha(t->alpha() + by);
}

float alphaOf(const UITexture* t) { return t ? t->alpha() : 0.f; }

static UIProgressBar* barOf(const ObjRef& bar) {
    GameObject* o = bar.get();
    return o ? o->GetComponent<UIProgressBar>() : nullptr;
}

// The flag is set even when there is no bar, and later presses keep the value reached so far; only
// the first one resets it to 0.
void showBarOnce(const ObjRef& bar, bool& shown) {
    if (shown) return;
    if (GameObject* o = bar.get()) {
        if (GameObject* frame = o->parent()) frame->SetActive(true);
        if (UIProgressBar* b = barOf(bar)) b->setValue(0);
    }
    shown = true;
}

void advanceBar(const ObjRef& bar, float step) {
    if (UIProgressBar* b = barOf(bar)) b->setValue(b->value() + step);
}

void hideBarFrame(const ObjRef& bar) {
    if (GameObject* o = bar.get())
        if (GameObject* frame = o->parent()) frame->SetActive(false);
}

void setActive(const ObjRef& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

void setEmission(const Ref<ParticleEmitter>& p, bool on) {
    if (ParticleEmitter* e = p.get()) e->emit = on;
}

void stopLoop(World& w) {
    if (SoundManager* s = managers(w).sound()) s->StopInGameLoop();
}

void shineAt(const GameObject& where) { managers(where.world()).shine()->EmitTheParticlesAt(where.position()); }

void SceneErrors::report(const Component& c, const std::string& what) {
    // Problems are told apart by their exact text, so a message that includes an object's name is
    // logged once for each name.
    if (std::find(m_seen.begin(), m_seen.end(), what) != m_seen.end()) return;
    m_seen.push_back(what);
    Log::error(c.classInfo().name() + " on '" + c.gameObject().path() + "': " + what);
}

}  // namespace tool

SCRUB_DEFINE_COMPONENT(ContactTool, Component, nullptr)

void ContactTool::Start() {
    m_progressShown = false;
    tool::setEmission(particles, false);
}

void ContactTool::press(bool down) {
    const Rule& r = rule();
    if (down) {
        m_pressedAt = dragged().position();
        tool::setActive(hint, false);
        tool::showBarOnce(progressBar, m_progressShown);
        tool::setEmission(particles, true);
        if (r.loopSound)
            if (SoundManager* s = managers(world()).sound()) (s->*r.loopSound)();
    } else {
        tool::setEmission(particles, false);
        tool::stopLoop(world());
        if (r.hintBack && !m_done) tool::setActive(hint, true);
        // m_pressed still holds the state before this call, so a release with no press before it
        // is not refused. That is why it is updated last.
        if (m_pressed && droppedOffTarget()) TouchCue::Refuse(dragged());
    }
    pressExtras(down);
    m_pressed = down;
}

// Runs once per overlapping collider and physics step. Nothing here stops it after the end, so
// while the tool stays pressed on its target finish can run again; an override has to hide the
// tool, switch off its collider or bear the repeats.
void ContactTool::contact(BoxCollider& other) {
    const Rule& r = rule();
    GameObject& touched = other.gameObject();
    if (!touched.CompareTag(r.targetTag) || !m_pressed) return;
    if (!beforeTouched(touched)) return;
    UITexture* t = tool::textureOf(touched);
    if (!t) {
        m_errors.report(*this, "the touched '" + touched.name() + "' has no UITexture");
        return;
    }
    if (r.step != 0) t->setAlpha(t->alpha() + r.step);
    // Comes before the threshold check so that a tool with step 0 can move the alpha itself and be
    // judged on the new value.
    afterTouched(*t);
    if (r.barStep != 0) tool::advanceBar(progressBar, r.barStep);
    // Both comparisons are strict: with End::Below and threshold 0, an alpha of exactly 0 does not
    // end the tool.
    const bool ended = r.end == End::Above ? t->alpha() > r.threshold : t->alpha() < r.threshold;
    if (ended) {
        m_ended = true;
        finish(touched);
    }
}

bool ContactTool::droppedOffTarget() {
    GameObject& o = dragged();
    // Finished, hidden or barely moved tools are not refused. m_ended is used here because m_done
    // is set only by some endings.
    if (m_ended || !o.activeInHierarchy() || !movedSincePress(m_pressedAt, o.position())) return false;
    const BoxCollider* mine = gameObject().GetComponent<BoxCollider>();
    if (!mine) return true;
    // Touching one collider with the target tag is enough to count as on target. A tool without
    // its own collider cannot be tested and counts as off target once moved.
    for (BoxCollider* other : world().triggers().overlapping(*mine))
        if (other->gameObject().CompareTag(rule().targetTag)) return false;
    return true;
}

void ContactTool::finish(GameObject&) {
    tool::hideBarFrame(progressBar);
    tool::stopLoop(world());
    tool::shineAt(gameObject());
    if (const char* message = rule().message) gameObject().SendMessageUpwards(message);
    dragged().SetActive(false);
}

namespace {
// Walks the whole tree below o, but does not test o itself. Textures already listed by the scene
// are skipped, since a duplicate would be moved twice per contact. Hidden foams are gathered too;
// beforeTouched decides at each contact which are shown.
void gatherFoams(GameObject& o, std::vector<Ref<UITexture>>& into) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        GameObject& c = *o.child(i);
        if (c.CompareTag(FoamTool::kFoamTag))
            if (UITexture* t = c.GetComponent<UITexture>())
                if (std::none_of(into.begin(), into.end(), [t](const Ref<UITexture>& r) { return r.get() == t; }))
                    into.emplace_back(t);
        gatherFoams(c, into);
    }
}
}  // namespace

void FoamTool::Start() {
    ContactTool::Start();
    if (GameObject* under = foamsUnder.get()) {
        gatherFoams(*under, shampu);
        if (shampu.empty())
            m_errors.report(*this, "no foam tagged " + std::string(kFoamTag) + " below '" + under->name() + "'");
    }
}

void FoamTool::pressExtras(bool down) {
    auto* tilt = dragged().GetComponent<TweenRotation>();
    if (!tilt) {
        m_errors.report(*this, "the dragged tool has no TweenRotation to tilt");
        return;
    }
    // Press and release play the same tween in opposite directions, so the tool tilts while held
    // and straightens when let go.
    if (down) tilt->PlayForward();
    else tilt->PlayReverse();
}

bool FoamTool::beforeTouched(GameObject&) {
    const Foam& f = foam();
    bool any = false;
    for (const Ref<UITexture>& patch : shampu) {
        UITexture* t = patch.get();
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        tool::addAlpha(t, f.step);
        any = true;
    }
    // The bar moves once per contact however many patches are shown: with three patches and a bar
    // step of 0.003, each patch moves by its step but the bar by 0.003 only.
    if (any) tool::advanceBar(progressBar, f.barStep);
    return true;
}

void FoamTool::finish(GameObject&) {
    // Set before the finger lifts, so the release during the fade does not bring the hint back.
    m_done = true;
    tool::stopLoop(world());
    tool::setEmission(particles, false);
    tool::hideBarFrame(progressBar);
    if (auto* fade = dragged().GetComponent<TweenAlpha>()) fade->PlayForward();
    else m_errors.report(*this, "the dragged tool has no TweenAlpha to fade out");
    // The dragged tool stays active for this second so its fade can be seen. The method is found
    // by name, so the concrete tool must bind it under exactly this name.
    Invoke(foam().hideMethod, 1);
}

void FoamTool::hideAndReport() {
    dragged().SetActive(false);
    // Hiding again is harmless, but the message and the shine must come once, so later scheduled
    // calls stop here.
    if (m_reported) return;
    m_reported = true;
    if (const char* message = rule().message) gameObject().SendMessageUpwards(message);
    tool::shineAt(gameObject());
}

}  // namespace scrub
