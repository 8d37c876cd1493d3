#pragma once
#include <vector>

#include "cleaning/contact_tool.hpp"

namespace scrub {

class TweenScale;

// The showers sit on the spray end, the child of the dragged shower head that carries the
// trigger; the dragged head carries the drag and ToolController, and the scene binds its press and
// release to ShowerPressed and ShowerReleased. The hint stays away after the first press.
class SprayTool : public ContactTool {
public:
    void ShowerPressed() { press(true); }
    void ShowerReleased() { press(false); }

protected:
    GameObject& dragged() override;
};

// The rinsing shower. Its first child is the water stream, shown while it is held, and the head
// carries a TweenAlpha (played in reverse to fade the shower out). Held on "SoapBubbles" it rinses
// them away together with every "Dirt" object, facing the water towards the middle of the screen.
class Shower final : public SprayTool {
    SCRUB_COMPONENT(Shower)
public:
    ObjRef nextButton;
    // The pulse of the shower's tool-tray entry.
    Ref<TweenScale> showerButton;
    // The toilet's shower: done, it hands on to the flush chain ("ActiveChain") instead of the
    // happy sound and the next button.
    bool leadsToChain = false;

    static constexpr float kStep = 0.003f;
    static constexpr float kGone = 0.0001f;
    // Left of this local x the head is mirrored and sprays to the right.
    static constexpr float kFlipX = -143.f;
    static constexpr float kSprayVelocity = 0.5f;
    static constexpr const char* kTargetTag = "SoapBubbles";

    // Run 1 s after the bubbles are gone.
    void DeActive();

    std::size_t dirtCount() const { return m_dirt.size(); }

protected:
    const Rule& rule() const override;
    void Start() override;
    void pressExtras(bool down) override;
    bool beforeTouched(GameObject& touched) override;
    void finish(GameObject& touched) override;

private:
    std::vector<ObjRef> m_dirt;  // every "Dirt" object active when the shower started
};

// The second kind of shower, as in the basin: rinses the soap lather ("soap") off while the dirt
// texture fades and water drops appear.
class Shower1Script final : public SprayTool {
    SCRUB_COMPONENT(Shower1Script)
public:
    Ref<UITexture> dirt;
    Ref<UITexture> waterDrop;

    static constexpr float kStep = 0.004f;
    static constexpr float kDropStep = 0.005f;
    static constexpr float kGone = 0.0001f;
    static constexpr const char* kTargetTag = "soap";

protected:
    const Rule& rule() const override;
    void afterTouched(UITexture& touched) override;
};

}  // namespace scrub
