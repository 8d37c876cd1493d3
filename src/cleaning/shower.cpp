#include "cleaning/shower.hpp"

#include "core/sound_manager.hpp"
#include "platform/physics.hpp"
#include "platform/ui/particles.hpp"
#include "platform/ui/tween.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/world.hpp"

namespace scrub {

namespace {
void bindShower(ClassBuilder<Shower>& b) {
    b.field("showerParticles", &Shower::showerParticles)
        .field("progressBar", &Shower::progressBar)
        .field("gesture", &Shower::gesture)
        .field("nextButton", &Shower::nextButton)
        .field("showerButton", &Shower::showerButton)
        .method("ShowerPressed", &Shower::ShowerPressed)
        .method("ShowerReleased", &Shower::ShowerReleased)
        .method("DeActive", &Shower::DeActive);
}
void bindShower1Script(ClassBuilder<Shower1Script>& b) {
    b.field("dirt", &Shower1Script::dirt)
        .field("waterDrop", &Shower1Script::waterDrop)
        .field("showerParticles", &Shower1Script::showerParticles)
        .field("progressBar", &Shower1Script::progressBar)
        .field("gesture", &Shower1Script::gesture)
        .method("ShowerPressed", &Shower1Script::ShowerPressed)
        .method("ShowerReleased", &Shower1Script::ShowerReleased);
}

void setStream(const GameObject& shower, bool on) {
    if (GameObject* stream = shower.child(0)) stream->SetActive(on);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(Shower, Component, bindShower)
SCRUB_DEFINE_COMPONENT(Shower1Script, Component, bindShower1Script)

void Shower::Start() {
    progressCheck = false;
    tool::setEmission(showerParticles, false);
    dirtObject.clear();
    for (GameObject* d : world().FindGameObjectsWithTag("Dirt")) dirtObject.emplace_back(d);
}

void Shower::ShowerPressed() {
    tool::setActive(gesture, false);
    tool::showBarOnce(progressBar, progressCheck);
    tool::setEmission(showerParticles, true);
    setStream(gameObject(), true);
    if (SoundManager* s = tool::sound()) s->PlayShowerSound();
    pressedChecker = true;
}

void Shower::ShowerReleased() {
    setStream(gameObject(), false);
    tool::setEmission(showerParticles, false);
    tool::stopLoop();
    pressedChecker = false;
}

void Shower::contact(BoxCollider& other) {
    GameObject& touched = other.gameObject();
    if (!touched.CompareTag(kTargetTag) || !pressedChecker) return;
    GameObject* head = gameObject().parent();
    if (head) {
        const bool mirrored = head->localPosition.x < kFlipX;
        head->localScale = mirrored ? Vec3{-1, 1, 1} : Vec3{1, 1, 1};
        if (ParticleEmitter* p = showerParticles.get())
            p->velocity = {mirrored ? kSprayVelocity : -kSprayVelocity, 0, 0};
    }
    for (const ObjRef& d : dirtObject)
        if (GameObject* o = d.get()) tool::addAlpha(tool::textureOf(*o), -kStep);
    UITexture* bubbles = tool::textureOf(touched);
    if (!bubbles) {
        m_errors.report(*this, "the touched '" + touched.name() + "' has no UITexture");
        return;
    }
    bubbles->setAlpha(bubbles->alpha() - kStep);
    tool::advanceBar(progressBar, kStep);
    if (bubbles->alpha() >= kGone) return;
    tool::hideBarFrame(progressBar);
    tool::stopLoop();
    tool::setEmission(showerParticles, false);
    touched.SetActive(false);
    if (head) {
        if (auto* fade = head->GetComponent<TweenAlpha>()) fade->PlayReverse();
        else m_errors.report(*this, "the dragged shower has no TweenAlpha to fade out");
    }
    Invoke("DeActive", 1);
    gameObject().SendMessageUpwards("ActiveFlowers");
}

void Shower::DeActive() {
    tool::shineAt(gameObject());
    if (gameObject().name() == kToiletShower) {
        gameObject().SendMessageUpwards("ActiveChain");
    } else {
        if (SoundManager* s = tool::sound()) s->PlayHappySound();
        tool::setActive(nextButton, true);
    }
    if (TweenScale* pulse = showerButton.get()) {
        pulse->setEnabled(false);
        // Stopped mid-swing, the tray entry would stay swollen.
        pulse->gameObject().localScale = pulse->from;
    }
    if (GameObject* head = gameObject().parent()) head->SetActive(false);
}

void Shower1Script::Start() {
    progressCheck = false;
    tool::setEmission(showerParticles, false);
}

void Shower1Script::ShowerPressed() {
    tool::setActive(gesture, false);
    tool::showBarOnce(progressBar, progressCheck);
    tool::setEmission(showerParticles, true);
    if (SoundManager* s = tool::sound()) s->PlayShowerSound();
    pressedChecker = true;
}

void Shower1Script::ShowerReleased() {
    tool::setEmission(showerParticles, false);
    tool::stopLoop();
    pressedChecker = false;
}

void Shower1Script::contact(BoxCollider& other) {
    GameObject& touched = other.gameObject();
    if (!touched.CompareTag(kTargetTag) || !pressedChecker) return;
    UITexture* lather = tool::textureOf(touched);
    if (!lather) {
        m_errors.report(*this, "the touched '" + touched.name() + "' has no UITexture");
        return;
    }
    lather->setAlpha(lather->alpha() - kStep);
    tool::addAlpha(dirt.get(), -kStep);
    tool::addAlpha(waterDrop.get(), kDropStep);
    tool::advanceBar(progressBar, kStep);
    if (lather->alpha() >= kGone) return;
    gameObject().SendMessageUpwards("EnablewashingItem");
    tool::hideBarFrame(progressBar);
    tool::stopLoop();
    tool::shineAt(gameObject());
    if (GameObject* head = gameObject().parent()) head->SetActive(false);
}

}  // namespace scrub
