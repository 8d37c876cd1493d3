/*
 * Checks how a tool records its rest pose, follows the finger and glides home after release. Each
 * test builds one tool from JSON through make(), lets time pass so that the recorded pose becomes
 * the glide target, then either drags the tool with simulated input or sets isPress and the
 * position directly. Stepping frame by frame makes the glide exact enough to compare with computed
 * positions.
 */
#include <cmath>

#include "cleaning/tool_controller.hpp"
#include "cleaning_fixture.hpp"
#include "ui/tween.hpp"

using namespace scrub;
using scrub::test::CleaningWorld;
using scrub::test::expectNear;

namespace {

// A draggable tool resting at (200, 100, 5), turned 10 degrees, that records its rest pose.
const char* kTool = R"({"name": "Tool", "position": [200, 100, 5], "rotation": 10,
  "components": [{"type": "UITexture", "width": 100, "height": 100, "depth": 5},
                 {"type": "BoxCollider", "size": [100, 100, 1]},
                 {"type": "UIDragObject"},
                 {"type": "ToolController", "initial_pos_flag": true}]})";

struct ToolControllerTest : CleaningWorld {
    GameObject* tool = nullptr;
    ToolController* tc = nullptr;
    // The default tool sets initial_pos_flag and so records its pose on the first frame; tests
    // that need other start-up behaviour pass their own JSON.
    void make(const std::string& json = kTool) {
        tool = spawn("tool", json);
        ASSERT_NE(tool, nullptr);
        tc = tool->GetComponent<ToolController>();
        ASSERT_NE(tc, nullptr);
    }
};

// The per-frame factor must not depend on how long a frame is.
struct GlideTest : ToolControllerTest, ::testing::WithParamInterface<double> {};

// Each frame leaves 92% of the gap, whatever the frame's length. From (300, -20) towards (200,
// 100), the first frame gives (208 + 84, 100 - 110.4), that is (292, -10.4).
TEST_P(GlideTest, ClosesEightPercentOfTheGapOnXAndYEachFrameAndHoldsTheRestRotation) {
    make();
    world.runSeconds(1.1);
    expectNear(tc->startPosition(), {200, 100, 5});
    // As if dragged away and tilted by the finger, then let go.
    tool->localPosition = {300, -20, 9};
    tool->localRotation = {0, 0, 45};
    tc->isPress = false;
    const double dt = GetParam();
    for (int k = 1; k <= 6; ++k) {
        world.step(dt);
        const float left = std::pow(0.92f, float(k));
        expectNear(tool->localPosition, {200 + 100 * left, 100 - 120 * left, 9}, 0.02f);
        expectNear(tool->localRotation, {0, 0, 10});
    }
    // After 400 more frames the remaining gap is far below the tolerance, so x and y have arrived
    // while z is still 9.
    world.runFrames(400, dt);
    expectNear(tool->localPosition, {200, 100, 9}, 0.01f);
}
INSTANTIATE_TEST_SUITE_P(FrameLengths, GlideTest, ::testing::Values(1.0 / 60, 1.0 / 30, 1.0 / 144));

TEST_F(ToolControllerTest, NothingGlidesBeforeTheFirstTouchAndEntranceAnimationsMoveItFreely) {
    // Slides in from the left, and records its rest pose when it arrives.
    make(R"({"name": "Tool", "position": [-300, 0],
      "components": [{"type": "UITexture", "width": 100, "height": 100},
                     {"type": "BoxCollider", "size": [100, 100, 1]},
                     {"type": "TweenPosition", "from": [-300, 0, 0], "to": [200, 100, 0], "duration": 0.5,
                      "onFinished": [{"target": ".", "method": "SeeToolInitialPosition"}]},
                     {"type": "ToolController"}]})");
    world.runSeconds(0.6);
    expectNear(tool->localPosition, {200, 100, 0});
    expectNear(tc->initialPosition, {200, 100, 0});
    world.runSeconds(3);
    expectNear(tool->localPosition, {200, 100, 0});
    // No finger has touched the tool, yet isPress is true: this initial value is what keeps the
    // glide from fighting the entrance tween.
    EXPECT_TRUE(tc->isPress);
}

TEST_F(ToolControllerTest, ReleasedBeforeTheStartPositionIsSetItHeadsForTheParentOrigin) {
    make(R"({"name": "Tool", "position": [200, 100],
      "components": [{"type": "BoxCollider", "size": [100, 100, 1]}, {"type": "ToolController"}]})");
    world.runFrames(5);
    tc->isPress = false;
    world.step(1.0 / 60);
    // The target is still (0, 0), so one frame leaves 92% of the position: 200 * 0.92 = 184 and
    // 100 * 0.92 = 92.
    expectNear(tool->localPosition, {184, 92, 0});
}

struct RestDelay {
    const char* name;
    bool seeInitialPosition;  // else the flag on the first frame
    double delay;
    friend std::ostream& operator<<(std::ostream& os, const RestDelay& d) { return os << d.name; }
};
struct RestDelayTest : ToolControllerTest, ::testing::WithParamInterface<RestDelay> {};

// The pose is recorded at once, but the glide target takes it over later: 1 s after the
// first-frame flag, 2 s after the method call. The checks sit 0.05 s on either side of that
// moment.
TEST_P(RestDelayTest, TheGlideTargetFollowsTheRecordedPoseAfterItsDelay) {
    const RestDelay& c = GetParam();
    make(c.seeInitialPosition ? R"({"name": "Tool", "position": [200, 100, 5], "rotation": 10,
      "components": [{"type": "ToolController"}]})"
                              : kTool);
    world.step(1.0 / 60);
    const double t0 = world.time();
    if (c.seeInitialPosition) tc->callMethod("SeeToolInitialPosition");
    expectNear(tc->initialPosition, {200, 100, 5});
    expectNear(tc->initialRotation, {0, 0, 10});
    // Moving it now does not change what was recorded.
    tool->localPosition = {0, 0, 0};
    while (world.time() < t0 + c.delay - 0.05) world.step(1.0 / 60);
    expectNear(tc->startPosition(), {0, 0, 0});
    world.runSeconds(0.1);
    expectNear(tc->startPosition(), {200, 100, 5});
}
INSTANTIATE_TEST_SUITE_P(Delays, RestDelayTest,
                         ::testing::Values(RestDelay{"FlagOnFirstFrame", false, 1.0},
                                           RestDelay{"SeeToolInitialPosition", true, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolControllerTest, TheFingerCarriesItWithoutAJumpAndAPressStopsTheGlideAtOnce) {
    make();
    world.runSeconds(1.1);
    // Picked up off-centre: the grip point stays under the finger.
    press({230, 80, 0});
    EXPECT_TRUE(tc->isPress);
    expectNear(tool->localPosition, {200, 100, 5});
    moveTo({380, 0, 0});
    // The grip is (30, -20) from the centre, so a finger at (380, 0) puts the tool at (350, 20).
    expectNear(tool->localPosition, {350, 20, 5}, 0.5f);
    release();
    EXPECT_FALSE(tc->isPress);
    world.runFrames(4);
    const Vec3 gliding = tool->localPosition;
    EXPECT_LT(gliding.x, 350);
    EXPECT_GT(gliding.x, 200);
    press({gliding.x, gliding.y, 0});
    // Thirty frames of gliding would close over 90% of the gap, so standing still here proves that
    // the press stopped it.
    world.runFrames(30);
    expectNear(tool->localPosition, gliding, 0.001f);
    release();
    world.runFrames(400);
    expectNear(tool->localPosition, {200, 100, 5}, 0.01f);
}

}  // namespace
