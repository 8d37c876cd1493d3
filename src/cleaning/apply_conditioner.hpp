#pragma once
#include "cleaning/contact_tool.hpp"

namespace scrub {

// The conditioner bottle. It is not dragged: pressed, it squeezes out the blob (conditonerBlob,
// whose appearing animation the scene binds to ConditionerBlobTweenFinished) and then steps
// aside for it.
class ApplyConditioner final : public Component {
    SCRUB_COMPONENT(ApplyConditioner)
public:
    ObjRef conditionerGesture;
    ObjRef conditonerBlob;
    ObjRef conditonerBlobGesture;

    // When the blob's appearing animation ends: the blob can be touched and dragged.
    void ConditionerBlobTweenFinished();
    // The UI toolkit's press handler; public so a scene's own code can press the bottle too.
    void OnPress(bool down) override;

private:
    tool::SceneErrors m_errors;
};

// The conditioner blob, dragged itself: held on "Conditioner" it first makes conditionerTexture
// (the texture of the object carrying that trigger) appear, then rubs it in until it has faded
// below zero; then the conditioner's tray button stops and the next button shows. It has no bar
// and no particles.
class ApplyConditionerBlob final : public ContactTool {
    SCRUB_COMPONENT(ApplyConditionerBlob)
public:
    Ref<UITexture> conditionerTexture;
    ObjRef nextButton;
    // The conditioner's tool-tray entry: its UIButton and its pulse (TweenScale).
    ObjRef conditionerButton;

    static constexpr float kStep = 0.01f;
    static constexpr const char* kTargetTag = "Conditioner";

    float increment() const { return incrementerValue; }

protected:
    const Rule& rule() const override;
    void Start() override;
    void afterTouched(UITexture& touched) override;
    void finish(GameObject& touched) override;

private:
    float incrementerValue = kStep;
};

}  // namespace scrub
