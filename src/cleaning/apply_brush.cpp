/*
 * Washes with a hand-held brush and counts the bacteria it knocks away. The brush adds little to
 * the contact cycle it inherits: it supplies the rule and foam numbers, names its parent as the
 * dragged object and can hold back a stroke. Brush and bacteria meet through GameManager: hits
 * raise becteriaNumber, reaching kNeeded sets isBecteriaCOMPLETED, and a brush with knocksBacteria
 * washes nothing before that flag is set.
 */
#include "cleaning/apply_brush.hpp"

#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "engine/physics.hpp"
#include "ui/particles.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

namespace scrub {

namespace {
void bindApplyBrush(ClassBuilder<ApplyBrush>& b) {
    // The fields given an explicit type are inherited, so &ApplyBrush::hint is a pointer to a
    // base-class member; naming the type lets it convert to one of ApplyBrush.
    b.field<ObjRef>("guesture", &ApplyBrush::hint)
        .field<Ref<ParticleEmitter>>("Particles1", &ApplyBrush::particles)
        .field<std::vector<Ref<UITexture>>>("shampu", &ApplyBrush::shampu)
        .field<ObjRef>("foamsUnder", &ApplyBrush::foamsUnder)
        .field<ObjRef>("progressBar", &ApplyBrush::progressBar)
        .field("knocksBacteria", &ApplyBrush::knocksBacteria)
        .method("OnParentPress", &ApplyBrush::OnParentPress)
        .method("OnParentRelease", &ApplyBrush::OnParentRelease)
        .method("DisAbleBrush", &ApplyBrush::DisAbleBrush);
}
void bindBecteria(ClassBuilder<Becteria>& b) {
    b.field("firstJump", &Becteria::firstJump)
        .field("secondJump", &Becteria::secondJump)
        .method("ActiveSecondAnimation", &Becteria::ActiveSecondAnimation)
        .method("FadeOut", &Becteria::FadeOut);
}

// The bar step here is 0 because the bar moves with the foam in kBrushFoam; a step in both would
// move it twice per contact. Bubbles starting at alpha 0 need about 333 contacts of 0.003 to pass
// 0.999.
const ContactTool::Rule kBrushRule{ApplyBrush::kTargetTag,
                                   ApplyBrush::kStep,
                                   0,
                                   ContactTool::End::Above,
                                   ApplyBrush::kFull,
                                   &SoundManager::PlayBrushSound,
                                   true,
                                   "EnablewashingItem"};
const FoamTool::Foam kBrushFoam{-ApplyBrush::kStep, ApplyBrush::kStep, "DisAbleBrush"};
}  // namespace

SCRUB_DEFINE_COMPONENT(ApplyBrush, FoamTool, bindApplyBrush)
SCRUB_DEFINE_COMPONENT(Becteria, Component, bindBecteria)

const ContactTool::Rule& ApplyBrush::rule() const { return kBrushRule; }
const FoamTool::Foam& ApplyBrush::foam() const { return kBrushFoam; }

GameObject& ApplyBrush::dragged() {
    GameObject* parent = gameObject().parent();
    return parent ? *parent : gameObject();
}

bool ApplyBrush::beforeTouched(GameObject& touched) {
    if (knocksBacteria) {
        // With no GameManager the toilet brush counts as not ready. Returning before the base call
        // keeps foam, bar and bubbles all still.
        GameManager* gm = managers(world()).game();
        if (!(gm && gm->isBecteriaCOMPLETED)) return false;
    }
    return FoamTool::beforeTouched(touched);
}

void Becteria::OnTriggerEnter(BoxCollider& other) {
    const ApplyBrush* brush = other.gameObject().GetComponent<ApplyBrush>();
    if (!brush || !brush->knocksBacteria) return;
    if (SoundManager* s = managers(world()).sound()) s->PlayBecteriaSound();
    GameManager* gm = managers(world()).game();
    if (gm) ++gm->becteriaNumber;
    // Counts once: the next physics step no longer sees this collider.
    if (auto* box = gameObject().GetComponent<BoxCollider>()) box->setEnabled(false);
    GameObject& o = gameObject();
    TweenPosition* jump = firstJump.get();
    TweenScale* shrink = o.GetComponent<TweenScale>();
    if (jump) jump->PlayForward();
    if (shrink) shrink->PlayForward();
    if (!jump || !shrink) m_errors.report(*this, "needs its firstJump and a TweenScale for its first jump");
    // The count was raised above, so the third hit already compares 3 >= 3. Without a GameManager
    // the bacterium still jumps but is not counted.
    if (gm && gm->becteriaNumber >= kNeeded) gm->isBecteriaCOMPLETED = true;
    // The second jump starts 0.2 s after the hit and the fade 0.4 s after it, even if a tween was
    // missing.
    Invoke("ActiveSecondAnimation", kJumpSeconds);
}

void Becteria::ActiveSecondAnimation() {
    if (TweenPosition* jump = secondJump.get()) jump->PlayForward();
    else m_errors.report(*this, "needs its secondJump");
    Invoke("FadeOut", kJumpSeconds);
}

void Becteria::FadeOut() {
    if (auto* fade = gameObject().GetComponent<TweenAlpha>()) fade->PlayForward();
    else m_errors.report(*this, "needs a TweenAlpha to fade out");
}

}  // namespace scrub
