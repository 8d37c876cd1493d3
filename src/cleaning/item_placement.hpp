#pragma once
#include <string>

#include "engine/registry.hpp"

namespace scrub {

class BoxCollider;
class TweenPosition;
class TweenScale;
class UITexture;

// One loose object of the tidying screen. Its tag is its identity: held and moved into the
// trigger of the object with the same tag, it animates into that place (rubbish "7" and "8" into
// the dustbin) and asks the panel for the next object. Let go anywhere else, ToolController glides
// it back.
class ItemPlacement final : public Component {
    SCRUB_COMPONENT(ItemPlacement)
public:
    ObjRef gesture;
    // Used by the last piece of rubbish, "8".
    ObjRef nextButton;
    ObjRef dustBin;
    // The tooth brush that goes with the cup, "3".
    Ref<UITexture> toothBrush;
    // The cup's landing after its glide: up over its place from where it came in, then down into it.
    Ref<TweenPosition> lift, settle;
    // Rubbish: how it shrinks into the bin.
    Ref<TweenScale> intoBin;

    static constexpr float kPlacingSeconds = 0.7f;
    static constexpr std::int32_t kHeldDepth = 10;
    static constexpr std::int32_t kToothBrushRaisedDepth = 27;

    void SetInDustBin();
    void ActiveNextButton();
    void DeActiveBin();
    // Lowers the tooth brush back among the other objects; the scene binds it to the end of the
    // cup's landing.
    void toothBrushPlacement();

    bool isPressed() const { return pressed; }
    bool isPlaced() const { return toolDone; }

protected:
    void OnPress(bool down) override;
    void OnTriggerEnter(BoxCollider& other) override;

private:
    bool isRubbish() const;
    // The live trigger of its own place it has come to overlap since the last contact pass, or null.
    BoxCollider* placeUnder() const;
    void fail(const std::string& what) const;
    bool pressed = false;
    bool toolDone = false;
    Vec3 m_pressedAt;
};

}  // namespace scrub
