#include "cleaning/soap.hpp"

#include "core/sound_manager.hpp"
#include "platform/physics.hpp"
#include "platform/ui/particles.hpp"
#include "platform/ui/widgets.hpp"

namespace scrub {

namespace {
void bindSoap(ClassBuilder<Soap>& b) {
    b.field("soapParticles", &Soap::soapParticles)
        .field("soapGesture", &Soap::soapGesture)
        .field("progressBar", &Soap::progressBar);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(Soap, Component, bindSoap)

void Soap::Start() {
    progressCheck = false;
    tool::setEmission(soapParticles, false);
}

void Soap::OnPress(bool down) {
    if (down) {
        tool::showBarOnce(progressBar, progressCheck);
        tool::setEmission(soapParticles, true);
        if (SoundManager* s = tool::sound()) s->PlaySoapSound();
        tool::setActive(soapGesture, false);
    } else {
        tool::setEmission(soapParticles, false);
        tool::stopLoop();
    }
    pressedChecker = down;
}

void Soap::contact(BoxCollider& other) {
    GameObject& touched = other.gameObject();
    if (!touched.CompareTag(kTargetTag) || !pressedChecker) return;
    UITexture* lather = tool::textureOf(touched);
    if (!lather) {
        m_errors.report(*this, "the touched '" + touched.name() + "' has no UITexture");
        return;
    }
    lather->setAlpha(lather->alpha() + kStep);
    tool::advanceBar(progressBar, kStep);
    if (lather->alpha() <= kFull) return;
    tool::hideBarFrame(progressBar);
    tool::stopLoop();
    gameObject().SendMessageUpwards("EnablewashingItem");
    tool::shineAt(gameObject());
    gameObject().SetActive(false);
}

}  // namespace scrub
