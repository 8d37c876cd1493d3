#include "cleaning/apply_brush.hpp"

#include "core/game_manager.hpp"
#include "core/sound_manager.hpp"
#include "platform/physics.hpp"
#include "platform/ui/particles.hpp"
#include "platform/ui/tween.hpp"
#include "platform/ui/widgets.hpp"

namespace scrub {

namespace {
void bindApplyBrush(ClassBuilder<ApplyBrush>& b) {
    b.field("guesture", &ApplyBrush::guesture)
        .field("Particles1", &ApplyBrush::Particles1)
        .field("shampu", &ApplyBrush::shampu)
        .field("progressBar", &ApplyBrush::progressBar)
        .method("OnParentPress", &ApplyBrush::OnParentPress)
        .method("OnParentRelease", &ApplyBrush::OnParentRelease)
        .method("DisAbleBrush", &ApplyBrush::DisAbleBrush);
}
void bindBecteria(ClassBuilder<Becteria>& b) {
    b.method("ActiveSecondAnimation", &Becteria::ActiveSecondAnimation).method("FadeOut", &Becteria::FadeOut);
}

template <class T>
T* nth(const GameObject& o, int index) {
    for (auto& c : o.components())
        if (c->is<T>() && index-- == 0) return static_cast<T*>(c.get());
    return nullptr;
}
}  // namespace

SCRUB_DEFINE_COMPONENT(ApplyBrush, Component, bindApplyBrush)
SCRUB_DEFINE_COMPONENT(Becteria, Component, bindBecteria)

void ApplyBrush::Start() {
    progressCheck = false;
    callNext = false;
    tool::setEmission(Particles1, false);
}

void ApplyBrush::OnParentPress() {
    if (SoundManager* s = tool::sound()) s->PlayBrushSound();
    tool::setEmission(Particles1, true);
    tool::showBarOnce(progressBar, progressCheck);
    pressed = true;
    if (GameObject* parent = gameObject().parent())
        if (auto* tilt = parent->GetComponent<TweenRotation>()) tilt->PlayForward();
    tool::setActive(guesture, false);
}

void ApplyBrush::OnParentRelease() {
    tool::setEmission(Particles1, false);
    tool::stopLoop();
    pressed = false;
    if (GameObject* parent = gameObject().parent())
        if (auto* tilt = parent->GetComponent<TweenRotation>()) tilt->PlayReverse();
    if (!m_done) tool::setActive(guesture, true);
}

void ApplyBrush::contact(BoxCollider& other) {
    GameObject& touched = other.gameObject();
    if (!touched.CompareTag(kTargetTag) || !pressed) return;
    GameManager* gm = tool::game();
    const bool toilet = gameObject().name() == kToiletBrush;
    const bool gated = toilet && !(gm && gm->isBecteriaCOMPLETED);
    UITexture* bubbles = tool::textureOf(touched);
    if (!bubbles) m_errors.report(*this, "the touched '" + touched.name() + "' has no UITexture");
    if (!gated) {
        tool::addAlpha(bubbles, kStep);
        std::int32_t index = gm ? gm->gameSelectedIndex : -1;
        auto lower = [&](std::int32_t at) {
            if (at < 0 || static_cast<std::size_t>(at) >= shampu.size() || !shampu[static_cast<std::size_t>(at)]) {
                m_errors.report(*this, "shampu has no foam texture at " + std::to_string(at));
                return;
            }
            tool::addAlpha(shampu[static_cast<std::size_t>(at)].get(), -kStep);
        };
        if (index == 0) {
            for (auto& foam : shampu) tool::addAlpha(foam.get(), -kStep);
        } else if (index == 1) {
            lower(gm->BathTubNumber);
        } else if (index == 2) {
            lower(gm->BasinNumber);
        }
        if (index >= 0 && index <= 2) tool::advanceBar(progressBar, kStep);
    }
    if (bubbles && bubbles->alpha() > kFull && !gated) {
        m_done = true;
        tool::stopLoop();
        tool::setEmission(Particles1, false);
        tool::hideBarFrame(progressBar);
        if (GameObject* parent = gameObject().parent()) {
            if (auto* fade = parent->GetComponent<TweenAlpha>()) fade->PlayForward();
            else m_errors.report(*this, "the dragged brush has no TweenAlpha to fade out");
        }
        // Held on the full bubbles this runs every step of the fade; callNext keeps the message to one.
        Invoke("DisAbleBrush", 1);
    }
}

void ApplyBrush::DisAbleBrush() {
    if (GameObject* parent = gameObject().parent()) parent->SetActive(false);
    // One runs for every step the brush was held on the full bubbles: the message and the
    // sparkle go with the first.
    if (callNext) return;
    gameObject().SendMessageUpwards("EnablewashingItem");
    callNext = true;
    tool::shineAt(gameObject());
}

void Becteria::OnTriggerEnter(BoxCollider& other) {
    if (other.gameObject().name() != ApplyBrush::kToiletBrush) return;
    if (SoundManager* s = tool::sound()) s->PlayBecteriaSound();
    GameManager* gm = tool::game();
    if (gm) ++gm->becteriaNumber;
    // Counts once: the next physics step no longer sees this collider.
    if (auto* box = gameObject().GetComponent<BoxCollider>()) box->setEnabled(false);
    GameObject& o = gameObject();
    TweenPosition* jump = nth<TweenPosition>(o, 0);
    TweenScale* shrink = o.GetComponent<TweenScale>();
    if (jump) jump->PlayForward();
    if (shrink) shrink->PlayForward();
    if (!jump || !shrink) m_errors.report(*this, "needs a TweenPosition and a TweenScale for its first jump");
    if (gm && gm->becteriaNumber >= kNeeded) gm->isBecteriaCOMPLETED = true;
    Invoke("ActiveSecondAnimation", kJumpSeconds);
}

void Becteria::ActiveSecondAnimation() {
    if (TweenPosition* jump = nth<TweenPosition>(gameObject(), 1)) jump->PlayForward();
    else m_errors.report(*this, "needs a second TweenPosition for its second jump");
    Invoke("FadeOut", kJumpSeconds);
}

void Becteria::FadeOut() {
    if (auto* fade = gameObject().GetComponent<TweenAlpha>()) fade->PlayForward();
    else m_errors.report(*this, "needs a TweenAlpha to fade out");
}

}  // namespace scrub
