/*
 * Eases an object towards startPos in Update while isPress is false. Recording a rest pose stores
 * it at once, but its position reaches startPos only through the delayed SetStartPosition, so an
 * object let go before then still heads for the earlier target, though already in the new
 * rotation.
 */
#include "cleaning/tool_controller.hpp"

namespace scrub {

namespace {
void bindToolController(ClassBuilder<ToolController>& b) {
    b.field("isPress", &ToolController::isPress)
        .field("initial_pos_flag", &ToolController::initial_pos_flag)
        .method("SeeToolInitialPosition", &ToolController::SeeToolInitialPosition)
        .method("SetStartPosition", &ToolController::SetStartPosition);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(ToolController, Component, bindToolController)

void ToolController::Start() {
    if (initial_pos_flag) recordRestPose(1);
}

void ToolController::SeeToolInitialPosition() { recordRestPose(2); }

void ToolController::recordRestPose(double delay) {
    initialPosition = gameObject().localPosition;
    initialRotation = gameObject().localRotation;
    Invoke("SetStartPosition", delay);
}

void ToolController::SetStartPosition() { startPos = initialPosition; }

void ToolController::OnPress(bool down) { isPress = down; }

void ToolController::Update() {
    if (isPress) return;
    // Per rendered frame, not per second: the glide slows as it nears its place.
    GameObject& o = gameObject();
    Vec3 p = o.localPosition;
    // An object 100 units away is 92 away after one frame and 84.64 after two; z is left as it is.
    p.x += (startPos.x - p.x) * kGlidePerFrame;
    p.y += (startPos.y - p.y) * kGlidePerFrame;
    o.localPosition = p;
    o.localRotation = initialRotation;
}

}  // namespace scrub
