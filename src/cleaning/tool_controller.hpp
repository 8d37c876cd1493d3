#pragma once
#include "engine/registry.hpp"

namespace scrub {

// Glides a dragged object back to its rest place whenever no finger holds it: 8 % of the
// remaining way on x and y each frame, with its rest rotation held. The UIDragObject on the same
// object does the following of the finger.
class ToolController final : public Component {
    SCRUB_COMPONENT(ToolController)
public:
    // Starts true, so nothing glides before the first touch and entrance animations move freely.
    bool isPress = true;
    // Record the rest pose on the first frame.
    bool initial_pos_flag = false;

    // The rest pose as recorded (local position, local rotation in degrees).
    Vec3 initialPosition;
    Vec3 initialRotation;
    // Where the glide heads; the parent's origin until SetStartPosition has run.
    Vec3 startPosition() const { return startPos; }

    // Records the rest pose now; the glide heads there 2 s later.
    void SeeToolInitialPosition();
    // Run by delayed invocation after the rest pose is recorded.
    void SetStartPosition();

    static constexpr float kGlidePerFrame = 0.08f;

protected:
    void Start() override;
    void Update() override;
    void OnPress(bool down) override;

private:
    void recordRestPose(double delay);
    Vec3 startPos;
};

}  // namespace scrub
