/*
 * Plays the conditioner step in two stages, the bottle handing over to the blob. Pressing the
 * bottle shows the blob; the end of the blob's animation switches on its collider and hides the
 * bottle. From then on the blob runs on the shared contact cycle, but moves the texture's alpha
 * itself, up and then down, and has its own ending.
 */
#include "cleaning/apply_conditioner.hpp"

#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "engine/physics.hpp"
#include "ui/button.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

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
        .field<ObjRef>("blobGesture", &ApplyConditionerBlob::hint)
        .field("nextButton", &ApplyConditionerBlob::nextButton)
        .field("conditionerButton", &ApplyConditionerBlob::conditionerButton);
}
// The touched texture is conditionerTexture's own: it moves by the blob's turning increment.
const ContactTool::Rule kBlobRule{ApplyConditionerBlob::kTargetTag, 0,     0,      ContactTool::End::Below, 0.0f,
                                  &SoundManager::PlaySoapSound,     false, nullptr};
}  // namespace

SCRUB_DEFINE_COMPONENT(ApplyConditioner, Component, bindApplyConditioner)
SCRUB_DEFINE_COMPONENT(ApplyConditionerBlob, ContactTool, bindApplyConditionerBlob)

void ApplyConditioner::OnPress(bool down) {
    if (!down) return;
    tool::setActive(conditionerGesture, false);
    if (!conditonerBlob) m_errors.report(*this, "conditonerBlob is not set");
    tool::setActive(conditonerBlob, true);
}

void ApplyConditioner::ConditionerBlobTweenFinished() {
    // The bottle does this on the blob's behalf, so the collider is reached through
    // conditonerBlob. The bottle hides below even when the blob or its collider is missing.
    if (GameObject* blob = conditonerBlob.get()) {
        if (auto* box = blob->GetComponent<BoxCollider>()) box->setEnabled(true);
        else m_errors.report(*this, "the blob has no BoxCollider to switch on");
    }
    tool::setActive(conditonerBlobGesture, true);
    gameObject().SetActive(false);
}

const ContactTool::Rule& ApplyConditionerBlob::rule() const { return kBlobRule; }

void ApplyConditionerBlob::Start() {
    ContactTool::Start();
    // Starts with the rising half. The sign turns once, in afterTouched, and is not turned back
    // during the rub.
    incrementerValue = kStep;
}

// The contact cycle calls this before it checks the threshold, so the end is judged on the alpha
// set here. From alpha 0 with steps of 0.01, the texture passes 1 after about 100 contacts and
// drops below 0 after about 100 more. The first contact raises it, so starting at 0 does not end
// the tool.
void ApplyConditionerBlob::afterTouched(UITexture& touched) {
    if (!conditionerTexture) m_errors.report(*this, "conditionerTexture is not set");
    // Rises past 1, then falls past 0: the model does not clamp alpha.
    tool::addAlpha(conditionerTexture.get(), incrementerValue);
    if (touched.alpha() > 1.0f) incrementerValue = -kStep;
}

void ApplyConditionerBlob::finish(GameObject&) {
    // This replaces the shared ending: no message goes up and there is no bar to hide. The finger
    // is still down at this point, so the loop sound is stopped here instead of waiting for the
    // release.
    if (auto* box = gameObject().GetComponent<BoxCollider>()) box->setEnabled(false);
    tool::stopLoop(world());
    tool::shineAt(gameObject());
    tool::setActive(nextButton, true);
    if (GameObject* tray = conditionerButton.get()) {
        if (auto* button = tray->GetComponent<UIButton>()) button->setIsEnabled(false);
        if (auto* pulse = tray->GetComponent<TweenScale>()) pulse->setEnabled(false);
    }
    gameObject().SetActive(false);
}

}  // namespace scrub
