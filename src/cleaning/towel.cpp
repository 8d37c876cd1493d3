#include "cleaning/towel.hpp"

#include "platform/physics.hpp"
#include "platform/ui/widgets.hpp"

namespace scrub {

namespace {
void bindTowel(ClassBuilder<Towel>& b) {
    b.field("towelGesture", &Towel::towelGesture).field("progressBar", &Towel::progressBar);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(Towel, Component, bindTowel)

void Towel::OnPress(bool down) {
    if (down) {
        tool::showBarOnce(progressBar, progressCheck);
        tool::setActive(towelGesture, false);
    } else {
        tool::stopLoop();
    }
    pressedChecker = down;
}

void Towel::contact(BoxCollider& other) {
    GameObject& touched = other.gameObject();
    if (!touched.CompareTag(kTargetTag) || !pressedChecker) return;
    UITexture* drops = tool::textureOf(touched);
    if (!drops) {
        m_errors.report(*this, "the touched '" + touched.name() + "' has no UITexture");
        return;
    }
    drops->setAlpha(drops->alpha() - kStep);
    tool::advanceBar(progressBar, kBarStep);
    if (drops->alpha() >= kDry) return;
    tool::stopLoop();
    tool::hideBarFrame(progressBar);
    tool::shineAt(gameObject());
    gameObject().SendMessageUpwards("EnablewashingItem");
    gameObject().SetActive(false);
}

}  // namespace scrub
