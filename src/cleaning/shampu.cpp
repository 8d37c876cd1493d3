#include "cleaning/shampu.hpp"

#include "core/game_manager.hpp"
#include "core/sound_manager.hpp"
#include "platform/physics.hpp"
#include "platform/ui/particles.hpp"
#include "platform/ui/tween.hpp"
#include "platform/ui/widgets.hpp"

namespace scrub {

namespace {
void bindShampu(ClassBuilder<Shampu>& b) {
    b.field("guesture", &Shampu::guesture)
        .field("shampuParticles", &Shampu::shampuParticles)
        .field("shampu", &Shampu::shampu)
        .field("progressBar", &Shampu::progressBar)
        .method("DisAbleSoap", &Shampu::DisAbleSoap);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(Shampu, Component, bindShampu)

void Shampu::Start() {
    progressCheck = false;
    callNext = false;
    tool::setEmission(shampuParticles, false);
}

void Shampu::OnPress(bool down) {
    auto* tilt = gameObject().GetComponent<TweenRotation>();
    if (down) {
        if (SoundManager* s = tool::sound()) s->PlaySoapSound();
        tool::setEmission(shampuParticles, true);
        tool::showBarOnce(progressBar, progressCheck);
        if (tilt) tilt->PlayForward();
        tool::setActive(guesture, false);
    } else {
        tool::setEmission(shampuParticles, false);
        tool::stopLoop();
        if (tilt) tilt->PlayReverse();
        if (!m_done) tool::setActive(guesture, true);
    }
    if (!tilt) m_errors.report(*this, "has no TweenRotation to tilt the bottle");
    pressed = down;
}

void Shampu::contact(BoxCollider& other) {
    GameObject& touched = other.gameObject();
    if (!touched.CompareTag(kTargetTag) || !pressed) return;
    GameManager* gm = tool::game();
    const std::int32_t index = gm ? gm->gameSelectedIndex : -1;
    auto raise = [&](std::int32_t at) {
        if (at < 0 || static_cast<std::size_t>(at) >= shampu.size() || !shampu[static_cast<std::size_t>(at)]) {
            m_errors.report(*this, "shampu has no foam texture at " + std::to_string(at));
            return;
        }
        tool::addAlpha(shampu[static_cast<std::size_t>(at)].get(), kStep);
    };
    if (index == 0) {
        for (auto& foam : shampu) tool::addAlpha(foam.get(), kStep);
    } else if (index == 1) {
        raise(gm->BathTubNumber);
    } else if (index == 2) {
        raise(gm->BasinNumber);
    }
    if (index >= 0 && index <= 2) tool::advanceBar(progressBar, kStep);

    UITexture* foam = tool::textureOf(touched);
    if (!foam) {
        m_errors.report(*this, "the touched '" + touched.name() + "' has no UITexture");
        return;
    }
    if (foam->alpha() <= kFull) return;
    m_done = true;
    tool::stopLoop();
    tool::setEmission(shampuParticles, false);
    tool::hideBarFrame(progressBar);
    if (auto* fade = gameObject().GetComponent<TweenAlpha>()) fade->PlayForward();
    else m_errors.report(*this, "has no TweenAlpha to fade the bottle out");
    // Held on the full foam this runs every step of the fade; callNext keeps the message to one.
    Invoke("DisAbleSoap", 1);
}

void Shampu::DisAbleSoap() {
    gameObject().SetActive(false);
    // One of these runs for every step the bottle was held on the full foam: the message and the
    // sparkle go with the first, so a child hears one sparkle, not one a step.
    if (callNext) return;
    gameObject().SendMessageUpwards("EnablewashingItem");
    callNext = true;
    tool::shineAt(gameObject());
}

}  // namespace scrub
