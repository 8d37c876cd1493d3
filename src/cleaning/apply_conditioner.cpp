#include "cleaning/apply_conditioner.hpp"

#include "core/sound_manager.hpp"
#include "platform/physics.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/tween.hpp"
#include "platform/ui/widgets.hpp"

namespace scrub {

namespace {
void bindApplyConditioner(ClassBuilder<ApplyConditioner>& b) {
    b.field("conditionerGesture", &ApplyConditioner::conditionerGesture)
        .field("conditonerBlob", &ApplyConditioner::conditonerBlob)
        .field("conditonerBlobGesture", &ApplyConditioner::conditonerBlobGesture)
        .method("ConditionerBlobTweenFinished", &ApplyConditioner::ConditionerBlobTweenFinished);
}
void bindApplyConditionerBlob(ClassBuilder<ApplyConditionerBlob>& b) {
    b.field("conditionerTexture", &ApplyConditionerBlob::conditionerTexture)
        .field("blobGesture", &ApplyConditionerBlob::blobGesture)
        .field("nextButton", &ApplyConditionerBlob::nextButton)
        .field("conditionerButton", &ApplyConditionerBlob::conditionerButton);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(ApplyConditioner, Component, bindApplyConditioner)
SCRUB_DEFINE_COMPONENT(ApplyConditionerBlob, Component, bindApplyConditionerBlob)

void ApplyConditioner::OnPress(bool down) {
    if (!down) return;
    tool::setActive(conditionerGesture, false);
    if (!conditonerBlob) m_errors.report(*this, "conditonerBlob is not set");
    tool::setActive(conditonerBlob, true);
}

void ApplyConditioner::ConditionerBlobTweenFinished() {
    if (GameObject* blob = conditonerBlob.get()) {
        if (auto* box = blob->GetComponent<BoxCollider>()) box->setEnabled(true);
        else m_errors.report(*this, "the blob has no BoxCollider to switch on");
    }
    tool::setActive(conditonerBlobGesture, true);
    gameObject().SetActive(false);
}

void ApplyConditionerBlob::Start() { incrementerValue = kStep; }

void ApplyConditionerBlob::OnPress(bool down) {
    if (down) {
        tool::setActive(blobGesture, false);
        if (SoundManager* s = tool::sound()) s->PlaySoapSound();
    } else {
        tool::stopLoop();
    }
    toolPressed = down;
}

void ApplyConditionerBlob::contact(BoxCollider& other) {
    GameObject& touched = other.gameObject();
    if (!touched.CompareTag(kTargetTag) || !toolPressed) return;
    UITexture* shown = tool::textureOf(touched);
    if (!shown) {
        m_errors.report(*this, "the touched '" + touched.name() + "' has no UITexture");
        return;
    }
    if (!conditionerTexture) m_errors.report(*this, "conditionerTexture is not set");
    // Rises past 1, then falls past 0: the model does not clamp alpha.
    tool::addAlpha(conditionerTexture.get(), incrementerValue);
    if (shown->alpha() > 1.0f) incrementerValue = -kStep;
    if (shown->alpha() >= 0.0f) return;
    if (auto* box = gameObject().GetComponent<BoxCollider>()) box->setEnabled(false);
    tool::stopLoop();
    tool::shineAt(gameObject());
    tool::setActive(nextButton, true);
    if (GameObject* tray = conditionerButton.get()) {
        if (auto* button = tray->GetComponent<UIButton>()) button->setIsEnabled(false);
        if (auto* pulse = tray->GetComponent<TweenScale>()) pulse->setEnabled(false);
    }
    gameObject().SetActive(false);
}

}  // namespace scrub
