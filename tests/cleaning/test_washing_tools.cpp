/*
 * Plays whole washing stages with simulated input: brush, showers, soap, shampu, towel and
 * conditioner. The stage functions build scene text from shared pieces, a fixture's build() spawns
 * it, and tests press a tool over its target and count contact steps. Each contact step changes
 * texture alphas and the progress bar by a fixed amount, so the expected values are step counts
 * times a rate. When the end test passes, the tool hides, and the messages it sends upward are
 * counted by the WashCounter at the stage's root.
 */
#include <cmath>

#include "base/log.hpp"
#include "cleaning/apply_brush.hpp"
#include "cleaning/apply_conditioner.hpp"
#include "cleaning/shampu.hpp"
#include "cleaning/shower.hpp"
#include "cleaning/soap.hpp"
#include "cleaning/towel.hpp"
#include "engine/physics.hpp"
#include "ui/button.hpp"
#include "ui/particles.hpp"
#include "ui/tween.hpp"
#include "washing_fixture.hpp"

using namespace scrub;
using scrub::test::target;
using scrub::test::WashCounter;
using scrub::test::WashingWorld;

namespace scrub::test {
namespace {
// Tools send these messages by name, so the strings must match what they send. A name missing here
// would leave its count at zero.
void bindWashCounter(ClassBuilder<WashCounter>& b) {
    b.method("EnablewashingItem", &WashCounter::EnablewashingItem)
        .method("ActiveFlowers", &WashCounter::ActiveFlowers)
        .method("ActiveChain", &WashCounter::ActiveChain);
}
}  // namespace
SCRUB_DEFINE_COMPONENT(WashCounter, Component, bindWashCounter)
}  // namespace scrub::test

namespace {

std::string num(float v) { return std::to_string(v); }

// A dragged tool whose trigger is its child `head` (brush head, spray end): the parent takes the
// presses and the scene binds them to the child's handlers.
// The brush fades by playing its alpha tween forward, the shower by playing it in reverse.
std::string twoPartTool(const std::string& name, const std::string& head, const std::string& pressMethod,
                        const std::string& releaseMethod, const std::string& headComponent,
                        const std::string& headChildren = "", bool fadeForward = false) {
    // Both variants start fully visible. The reversed one is placed at its far end with
    // tweenFactor 1, so that playing it backwards takes alpha from 1 to 0.
    const std::string fade = fadeForward ? R"("from": 1, "to": 0)" : R"("from": 0, "to": 1, "tweenFactor": 1)";
    // The parent has the solid collider that takes the finger and the child has the trigger that
    // touches targets. The child hangs 60 below the parent, so a parent at (0, 0) puts the head
    // right on a target at (0, -60).
    return R"({"name": ")" + name + R"(", "position": [0, 0],
      "components": [{"type": "UITexture", "width": 120, "height": 200, "depth": 10},
                     {"type": "BoxCollider", "size": [120, 200, 1], "isTrigger": false},
                     {"type": "UIDragObject", "restrictToScreen": false},
                     {"type": "ToolController", "initial_pos_flag": true},
                     {"type": "TweenRotation", "enabled": false, "from": [0, 0, 0], "to": [0, 0, -30], "duration": 0.2},
                     {"type": "TweenAlpha", "enabled": false, "duration": 1, )" +
           fade + R"(},
                     {"type": "UIEventTrigger", "onPress": [{"target": ")" +
           name + "/" + head + R"(", "method": ")" + pressMethod + R"("}],
                      "onRelease": [{"target": ")" +
           name + "/" + head + R"(", "method": ")" + releaseMethod + R"("}]}],
      "children": [{"name": ")" +
           head + R"(", "position": [0, -60],
        "components": [{"type": "BoxCollider", "size": [60, 40, 1]}, {"type": "ParticleEmitter"}, )" +
           headComponent + "]" + (headChildren.empty() ? "" : R"(, "children": [)" + headChildren + "]") + "}]}";
}

// A tool dragged by itself, with a trigger of its own, lying over (0, -60).
std::string oneTool(const std::string& name, const std::string& components) {
    // One object is both held and touching here, so it rests directly at (0, -60), over the
    // target, and a press without a move already makes contact.
    return R"({"name": ")" + name + R"(", "position": [0, -60],
      "components": [{"type": "UITexture", "width": 100, "height": 80, "depth": 10},
                     {"type": "BoxCollider", "size": [100, 80, 1]},
                     {"type": "UIDragObject", "restrictToScreen": false},
                     {"type": "ToolController", "initial_pos_flag": true},
                     {"type": "ParticleEmitter"}, )" +
           components + "]}";
}

// Places the three patches at x = -300, 0 and 300, so a tool at rest touches just the middle one.
// The text ends with a comma, so the caller must append another object.
std::string foams(float alpha) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += target("Foam" + std::to_string(i), "Soap", float(i - 1) * 300, -60, alpha) + ", ";
    return s;
}

// Bit i shows Foam<i>, as a scene's model toggle shows the chosen fixture's foam.
constexpr int kAllFoams = 0b111;
// The shift moves bit i to the lowest place: with 0b010, i = 1 gives 1 and shows Foam1, while i =
// 0 and i = 2 give 0 and hide the others.
void showFoams(WashingWorld& w, int shown) {
    for (int i = 0; i < 3; ++i) w.obj("Foam" + std::to_string(i))->SetActive((shown >> i & 1) != 0);
}

// Bubbles begin invisible and the foams fully visible, because brushing raises the one and lowers
// the other. The head's name goes into both the object tree and the particle path, so the two
// can't drift apart.
std::string brushStage(const std::string& head) {
    return foams(1) + target("Bubbles", "SoapBubbles", 0, -60, 0) + ", " +
           twoPartTool("Brush", head, "OnParentPress", "OnParentRelease",
                       R"({"type": "ApplyBrush", "guesture": "Hint", "Particles1": "Brush/)" + head +
                           R"(", "shampu": ["Foam0", "Foam1", "Foam2"], "progressBar": "BarFrame/Bar"})",
                       "", true);
}

// The second jump starts where the first ends: from (x, y) to (x + 40, y + 80), then to (x + 80, y
// + 20). The order of the two TweenPositions matters, since the plain name means the first and
// "#1" the second.
std::string bacterium(const std::string& name, float x, float y) {
    auto v = [](float a, float b) { return "[" + num(a) + ", " + num(b) + ", 0]"; };
    return R"({"name": ")" + name + R"(", "position": )" + v(x, y) + R"(,
      "components": [{"type": "UITexture", "depth": 5},
                     {"type": "BoxCollider", "size": [60, 60, 1], "isTrigger": false},
                     {"type": "TweenPosition", "enabled": false, "from": )" +
           v(x, y) + R"(, "to": )" + v(x + 40, y + 80) + R"(, "duration": 0.2},
                     {"type": "TweenScale", "enabled": false, "from": [1, 1, 1], "to": [0.6, 0.6, 1], "duration": 0.2},
                     {"type": "TweenPosition", "enabled": false, "from": )" +
           v(x + 40, y + 80) + R"(, "to": )" + v(x + 80, y + 20) + R"(, "duration": 0.2},
                     {"type": "TweenAlpha", "enabled": false, "from": 1, "to": 0, "duration": 0.3},
                     {"type": "Becteria", "firstJump": ")" +
           name + R"(", "secondJump": ")" + name + R"(#1"}]})";
}

// Dirt1 lies far from the spray and Dirt2 starts switched off, so a test can tell dirt found at
// the start from dirt reached by touch. The second bubbles lie to the left, which gives the shower
// a reason to turn round.
std::string showerStage(const std::string& spray) {
    return target("Bubbles", "SoapBubbles", 0, -60, 1) + ", " + target("Bubbles2", "SoapBubbles", -250, -60, 1, 100) +
           R"(, {"name": "Dirt1", "tag": "Dirt", "position": [500, 300], "components": [{"type": "UITexture"}]},
           {"name": "Dirt2", "tag": "Dirt", "active": false, "components": [{"type": "UITexture"}]},
           {"name": "NextButton", "active": false},
           {"name": "TrayEntry", "components": [{"type": "TweenScale", "from": [1, 1, 1], "to": [1.1, 1.1, 1], "duration": 0.5, "style": "PingPong"}]}, )" +
           twoPartTool(
               "Head", spray, "ShowerPressed", "ShowerReleased",
               R"({"type": "Shower", "showerParticles": "Head/)" + spray +
                   R"(", "progressBar": "BarFrame/Bar", "gesture": "Hint", "nextButton": "NextButton", "showerButton": "TrayEntry"})",
               R"({"name": "Stream", "active": false, "components": [{"type": "UITexture"}]})");
}

// Lather and dirt start opaque and are washed away, while the drops start at alpha 0 and appear as
// the rinse goes on.
std::string shower1Stage() {
    return target("Lather", "soap", 0, -60, 1) + R"(,
        {"name": "BasinDirt", "components": [{"type": "UITexture"}]},
        {"name": "Drops", "components": [{"type": "UITexture", "color": [1, 1, 1, 0]}]}, )" +
           twoPartTool(
               "Head", "Spray", "ShowerPressed", "ShowerReleased",
               R"({"type": "Shower1Script", "dirt": "BasinDirt", "waterDrop": "Drops", "showerParticles": "Head/Spray",
                           "progressBar": "BarFrame/Bar", "gesture": "Hint"})");
}

std::string soapStage() {
    return target("Lather", "soap", 0, -60, 0) + ", " +
           oneTool("Soap",
                   R"({"type": "Soap", "soapParticles": "Soap", "soapGesture": "Hint", "progressBar": "BarFrame/Bar"})");
}

// The rotation tween tilts the bottle while it is held, and the 1 s alpha tween is the fade that
// delays its end. The foams start at alpha 0, to be filled.
std::string shampuStage() {
    return foams(0) +
           oneTool("Bottle",
                   R"({"type": "TweenRotation", "enabled": false, "from": [0, 0, 0], "to": [0, 0, 40], "duration": 0.2},
        {"type": "TweenAlpha", "enabled": false, "from": 1, "to": 0, "duration": 1},
        {"type": "Shampu", "guesture": "Hint", "shampuParticles": "Bottle", "shampu": ["Foam0", "Foam1", "Foam2"], "progressBar": "BarFrame/Bar"})");
}

std::string towelStage() {
    return target("Drops", "waterDrops", 0, -60, 1) + ", " +
           oneTool("Towel", R"({"type": "Towel", "towelGesture": "Hint", "progressBar": "BarFrame/Bar"})");
}

// Two objects work in turn. Pressing the conditioner shows the blob, whose growing tween calls
// ConditionerBlobTweenFinished back on the conditioner when it ends. The blob's collider starts
// disabled, so it can't be picked up before that call.
std::string conditionerStage() {
    return target("Spread", "Conditioner", 0, -60, 0) + R"(,
      {"name": "BlobHint", "active": false},
      {"name": "NextButton", "active": false},
      {"name": "TrayEntry", "components": [{"type": "UIButton"}, {"type": "TweenScale", "from": [1, 1, 1], "to": [1.1, 1.1, 1], "duration": 0.5, "style": "PingPong"}]},
      {"name": "Conditioner", "position": [-300, 0],
       "components": [{"type": "UITexture", "depth": 10}, {"type": "BoxCollider", "size": [100, 100, 1], "isTrigger": false},
                      {"type": "ApplyConditioner", "conditionerGesture": "Hint", "conditonerBlob": "Blob", "conditonerBlobGesture": "BlobHint"}]},
      {"name": "Blob", "active": false, "position": [0, -60],
       "components": [{"type": "UITexture", "width": 80, "height": 80, "depth": 11},
                      {"type": "BoxCollider", "enabled": false, "size": [80, 80, 1]},
                      {"type": "UIDragObject", "restrictToScreen": false},
                      {"type": "TweenScale", "from": [0, 0, 1], "to": [1, 1, 1], "duration": 0.3,
                       "onFinished": [{"target": "Conditioner", "method": "ConditionerBlobTweenFinished"}]},
                      {"type": "ApplyConditionerBlob", "conditionerTexture": "Spread", "blobGesture": "BlobHint",
                       "nextButton": "NextButton", "conditionerButton": "TrayEntry"}]})";
}

// --- the shared life cycle, one row per tool ------------------------------------------------

struct Lifecycle {
    const char* tool;
    std::string (*stage)();
    const char* pressed;  // the object the finger holds
    const char* touched;  // the texture the end is measured on
    const char* hidden;  // what is hidden or gone at the end
    // This is the bar's rate and may differ from the texture's: the towel dries its drops by 0.01
    // a step while the bar gains 0.0045.
    float barStep;  // per contact step
    int stepsToEnd;  // contact steps until the end test passes
    const char* message;  // sent upward at the end ("" for none)
    bool hintBack;  // the hint comes back on every release before the end
    bool delayedEnd;  // the tool fades for 1 s before it hides and reports
    int foamsShown;  // bits: which of Foam0..2 the scene shows
};

// The table holds pointers to functions without parameters, so the spray's name has to be fixed in
// a wrapper.
std::string showerPlain() { return showerStage("Spray"); }
// Step counts follow the 32-bit sums, not exact arithmetic, so changing a rate or a limit means
// working out stepsToEnd again.
const Lifecycle kLifecycles[] = {
    // 1.0 - n * 0.003 < 0.0001 first at n = 334.
    {"Shower", showerPlain, "Head", "Bubbles", "Bubbles", 0.003f, 334, "ActiveFlowers", false, false, kAllFoams},
    // 1.0 - n * 0.004 < 0.0001 at n = 250 (the 32-bit sum lands just below 0).
    {"Shower1Script", shower1Stage, "Head", "Lather", "Head", 0.004f, 250, "EnablewashingItem", false, false, kAllFoams},
    // n * 0.005 > 0.999 at n = 200.
    {"Soap", soapStage, "Soap", "Lather", "Soap", 0.005f, 200, "EnablewashingItem", false, false, kAllFoams},
    // n * 0.003 > 0.999 at n = 333: the 32-bit sum is 0.999003.
    {"Shampu", shampuStage, "Bottle", "Foam1", "Bottle", 0.003f, 333, "EnablewashingItem", true, true, 0b010},
    // 1.0 - n * 0.01 < 0.001 at n = 100, when the bar is at 0.45.
    {"Towel", towelStage, "Towel", "Drops", "Towel", 0.0045f, 100, "EnablewashingItem", false, false, kAllFoams},
};

struct LifecycleTest : WashingWorld, ::testing::WithParamInterface<Lifecycle> {
    // Picks the counter that belongs to this tool's message: the flowers count for the shower, the
    // washing count for the others.
    int sent() const {
        std::string m = GetParam().message;
        return m == "ActiveFlowers" ? messages().flowers : messages().washing;
    }
};

// Takes each tool through two presses with a pause between them, and checks that progress adds up
// across both and that the end comes on the exact step, once.
TEST_P(LifecycleTest, ReleasedHalfWayItContinuesFromTheBarAndEndsOnceAfterExactlyItsSteps) {
    const Lifecycle& c = GetParam();
    build(c.stage());
    if (c.foamsShown != kAllFoams) showFoams(*this, c.foamsShown);
    // The tool needs just over a second to adopt its rest position as its glide target; released
    // sooner, it would head for the parent's origin.
    world.runSeconds(1.1);
    GameObject& tool = *obj(c.pressed);
    // Integer division: for the shampu, 333 / 2 is 166. The second part is worked out from this
    // value, so an odd count still adds up.
    const int half = c.stepsToEnd / 2;

    pressAt(tool);
    steps(1);
    EXPECT_TRUE(barShown());
    EXPECT_FALSE(hintShown());
    // One step was already taken above to check the bar and the hint, so this brings the total to
    // half.
    steps(half - 1);
    EXPECT_NEAR(bar(), half * c.barStep, 1e-4);
    lift();
    steps(1);
    EXPECT_EQ(hintShown(), c.hintBack);
    EXPECT_FALSE(loop().isPlaying());
    // Lying on its target without a finger, it makes no progress.
    steps(20);
    // The tool rests on its target, so contact goes on after the release; the unchanged bar shows
    // that contact counts just while a finger holds the tool.
    EXPECT_NEAR(bar(), half * c.barStep, 1e-4);

    pressAt(tool);
    steps(1);
    EXPECT_TRUE(barShown()) << "the bar is reset on the first press only";
    EXPECT_NEAR(bar(), (half + 1) * c.barStep, 1e-4);
    // Stops one step short of the end: half + 1 steps are done, so for the shampu 166 + 1 + 165 =
    // 332 of 333.
    steps(c.stepsToEnd - half - 2);
    EXPECT_EQ(sent(), 0);
    EXPECT_TRUE(obj(c.hidden)->activeSelf()) << "one step early";
    steps(1);
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(loop().isPlaying());
    // The last step can overshoot, as with the shower's 334 * 0.003 = 1.002, so the expected value
    // is capped at 1.
    EXPECT_NEAR(bar(), std::min(1.f, c.stepsToEnd * c.barStep), 1e-4);
    if (c.delayedEnd) {
        EXPECT_EQ(sent(), 0);
        // A step is 0.02 s, so the 1 s fade takes 50 steps. At 49 the tool must still be there and
        // nothing sent; the shared step below is the fiftieth.
        steps(49);
        EXPECT_EQ(sent(), 0);
        EXPECT_TRUE(obj(c.hidden)->activeSelf());
    }
    steps(1);
    EXPECT_FALSE(obj(c.hidden)->activeSelf());
    EXPECT_EQ(sent(), 1);
    // The shower's shine comes with its second stage, a second later.
    if (std::string(c.tool) != "Shower") {
        EXPECT_TRUE(shining());
    }
    // Still held where it ended: nothing is sent again, and no hint comes back on the release.
    steps(100);
    // The finger is lifted only after the tool has gone, so the release must not bring back the
    // hint, not even for a tool whose hint returns on an ordinary release.
    lift();
    steps(5);
    EXPECT_EQ(sent(), 1);
    EXPECT_FALSE(hintShown());
}

INSTANTIATE_TEST_SUITE_P(Tools, LifecycleTest, ::testing::ValuesIn(kLifecycles),
                         [](const auto& info) { return std::string(info.param.tool); });

// --- brush and bacteria ----------------------------------------------------------------------

struct BrushTest : WashingWorld {
    // Adds the wait for the rest pose to the base build. Any extra text follows the brush in the
    // same list, so it must begin with a comma.
    void build(const std::string& head, const std::string& extra = "") {
        WashingWorld::build(brushStage(head) + extra);
        world.runSeconds(1.1);
    }
    GameObject& brush() const { return *obj("Brush"); }
    // Moves the finger in a straight line with one input event per step, so that the head really
    // passes over what lies between. A drag of 300 in 20 frames is 15 a step, small against a
    // 60-wide bacterium.
    void dragBrushTo(Vec3 at, int frames = 20) {
        Vec3 from = finger;
        for (int i = 1; i <= frames; ++i) {
            Vec3 p = lerp(from, at, float(i) / float(frames));
            world.pushInput({InputEvent::Kind::PointerMove, worldToScreen(world, {p.x, p.y})});
            steps(1);
        }
        // The next drag starts from this point, so it has to be updated or the finger would jump
        // back.
        finger = at;
    }
};

// Holds the alphas and the bar expected after 100 steps. At 0.003 a step, a patch that is shown
// falls from 1 to 0.7 and a hidden one stays at 1.
struct FoamRow {
    int shown;  // bits: Foam0..2
    float foam[3];
    float bar;
};
struct BrushFoamTest : BrushTest, ::testing::WithParamInterface<FoamRow> {};

TEST_P(BrushFoamTest, StrokesGrowTheBubblesAndFadeTheChosenFixturesFoam) {
    const FoamRow& r = GetParam();
    build("BrushHead");
    showFoams(*this, r.shown);
    pressAt(brush());
    steps(100);
    EXPECT_NEAR(alpha("Bubbles"), 0.3f, 1e-4);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(alpha("Foam" + std::to_string(i)), r.foam[i], 1e-4) << i;
    // With no patch shown the bar stays at 0, although the bubbles still grow to 0.3: the bar
    // follows the foam and not the bubbles.
    EXPECT_NEAR(bar(), r.bar, 1e-4);
    EXPECT_TRUE(looping("brush"));
    EXPECT_TRUE(obj("Brush/BrushHead")->GetComponent<ParticleEmitter>()->emit);
}
INSTANTIATE_TEST_SUITE_P(ByScene, BrushFoamTest,
                         ::testing::Values(FoamRow{kAllFoams, {0.7f, 0.7f, 0.7f}, 0.3f},  // toilet: every patch
                                           FoamRow{0b100, {1, 1, 0.7f}, 0.3f},  // bath tub 2 only
                                           FoamRow{0b001, {0.7f, 1, 1}, 0.3f},  // basin 0 only
                                           FoamRow{0, {1, 1, 1}, 0}));  // none, and no bar

TEST_F(BrushTest, PressTiltsAndHidesTheHintReleaseTiltsBackAndShowsItAgain) {
    build("BrushHead");
    pressAt(brush());
    // The 0.2 s tilt takes 10 steps, so after 15 it is finished and rests at its end angle.
    steps(15);
    EXPECT_FALSE(hintShown());
    EXPECT_NEAR(brush().localRotation.z, -30, 0.01);
    lift();
    steps(1);
    EXPECT_TRUE(hintShown());
    EXPECT_FALSE(loop().isPlaying());
    EXPECT_FALSE(obj("Brush/BrushHead")->GetComponent<ParticleEmitter>()->emit);
    steps(15);
    EXPECT_NEAR(brush().localRotation.z, 0, 0.01);
}

TEST_F(BrushTest, ToiletBrushDoesNothingUntilThreeBacteriaAreKnockedAwayOneOfThemWhileItGlidesBack) {
    build("BrushTextureToilet",
          ", " + bacterium("Bug1", 300, -60) + ", " + bacterium("Bug2", 300, 100) + ", " + bacterium("Bug3", 450, -60));
    // The flag is set from the test after the build; a brush without it leaves bacteria alone.
    obj("Brush/BrushTextureToilet")->GetComponent<ApplyBrush>()->knocksBacteria = true;
    pressAt(brush());
    // Fifty steps would normally bring the bubbles to 0.15, as the end of this test shows, so the
    // zeros below mean that brushing is held back. The bar itself is still shown by the press.
    steps(50);
    EXPECT_FLOAT_EQ(alpha("Bubbles"), 0);
    EXPECT_FLOAT_EQ(alpha("Foam0"), 1);
    EXPECT_FLOAT_EQ(bar(), 0);
    EXPECT_TRUE(barShown());

    // Head over Bug1, then Bug2, then away past Bug3's row; let go far to the right.
    dragBrushTo({300, 0, 0});
    // The head hangs 60 below the brush, so a brush at y = 160 puts it at y = 100, where Bug2 is.
    dragBrushTo({300, 160, 0});
    EXPECT_EQ(gm().becteriaNumber, 2);
    EXPECT_FALSE(gm().isBecteriaCOMPLETED);
    // Goes right at the upper height, then down at x = 600. The head passes Bug3 well above it and
    // then well to its right, so the count stays at 2.
    dragBrushTo({600, 160, 0});
    dragBrushTo({600, 0, 0});
    EXPECT_EQ(gm().becteriaNumber, 2);
    lift();
    steps(150);  // the glide home crosses Bug3 and Bug1 again
    // Bug3 is knocked away during the glide, with no finger on the brush. Bug1 lies on the same
    // path but is already counted, so the total is 3 and not 4.
    EXPECT_EQ(gm().becteriaNumber, 3);
    EXPECT_TRUE(gm().isBecteriaCOMPLETED);
    EXPECT_EQ(played("bacteria"), 3);
    for (const char* bug : {"Bug1", "Bug2", "Bug3"}) {
        EXPECT_FALSE(obj(bug)->GetComponent<BoxCollider>()->enabled()) << bug;
        EXPECT_TRUE(obj(bug)->activeSelf()) << bug << " stays, faded";
        EXPECT_LE(alpha(bug), 0.f) << bug;
    }
    // Bug1: jumped, jumped again and shrank.
    Vec3 p = obj("Bug1")->localPosition;
    // Bug1 began at (300, -60): the first jump takes it to (340, 20) and the second to (380, -40).
    EXPECT_NEAR(p.x, 380, 0.01);
    EXPECT_NEAR(p.y, -40, 0.01);
    EXPECT_NEAR(obj("Bug1")->localScale.x, 0.6f, 0.01);

    pressAt(brush());
    // With all three gone the same 50 steps now count: 50 * 0.003 = 0.15 for the bubbles and the
    // bar, and 1 - 0.15 = 0.85 for the foam.
    steps(50);
    EXPECT_NEAR(alpha("Bubbles"), 0.15f, 1e-4);
    EXPECT_NEAR(alpha("Foam2"), 0.85f, 1e-4);
    EXPECT_NEAR(bar(), 0.15f, 1e-4);
}

TEST_F(BrushTest, ABacteriumCountsOnceAndOnlyForTheToiletBrush) {
    build("BrushHead", ", " + bacterium("Bug1", 300, -60));
    pressAt(brush());
    dragBrushTo({300, 0, 0});
    steps(10);
    EXPECT_EQ(gm().becteriaNumber, 0);
    EXPECT_TRUE(obj("Bug1")->GetComponent<BoxCollider>()->enabled());
    obj("Brush/BrushHead")->GetComponent<ApplyBrush>()->knocksBacteria = true;
    // The flag was turned on while the head already lay over the bacterium, so the brush leaves
    // and comes back to make a fresh entry. The second round trip then shows that another entry
    // adds nothing.
    dragBrushTo({0, 0, 0});
    dragBrushTo({300, 0, 0});
    dragBrushTo({0, 0, 0});
    dragBrushTo({300, 0, 0});
    EXPECT_EQ(gm().becteriaNumber, 1);
    EXPECT_FALSE(gm().isBecteriaCOMPLETED);
}

TEST_F(BrushTest, HeldOnFullBubblesThroughTheFadeItSendsTheMessageOnce) {
    build("BrushHead");
    showFoams(*this, 0b100);
    pressAt(brush());
    // The 333rd step ends the brushing: bar, sound and particles stop at once, while the brush
    // itself stays for its 1 s fade.
    steps(333);
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(loop().isPlaying());
    EXPECT_FALSE(obj("Brush/BrushHead")->GetComponent<ParticleEmitter>()->emit);
    EXPECT_TRUE(brush().activeSelf());
    // Halfway through the 50-step fade alpha should be near 0.5. The next 25 steps finish it, and
    // the message goes out then.
    steps(25);
    EXPECT_LT(brush().GetComponent<UITexture>()->alpha(), 0.6f) << "fading";
    steps(25);
    EXPECT_FALSE(brush().activeSelf());
    EXPECT_EQ(messages().washing, 1);
    EXPECT_TRUE(shining());
    steps(100);
    EXPECT_EQ(messages().washing, 1);
    // These two patches were hidden the whole time, so the strokes must have left them untouched.
    EXPECT_FLOAT_EQ(alpha("Foam0"), 1);
    EXPECT_FLOAT_EQ(alpha("Foam1"), 1);
}

// --- showers ---------------------------------------------------------------------------------

struct ShowerTest : WashingWorld {
    void build(const std::string& spray = "Spray") {
        WashingWorld::build(showerStage(spray));
        world.runSeconds(1.1);
    }
    GameObject& head() const { return *obj("Head"); }
    // Looks up the default "Spray" child, so it can't be used after building with another spray
    // name.
    ParticleEmitter& drops() const { return *obj("Head/Spray")->GetComponent<ParticleEmitter>(); }
};

// The facing is worked out on contact steps, not from the position alone. The test writes the
// head's x directly while the finger stays down, so each change of side is seen one step later.
TEST_F(ShowerTest, FacesTheWaterByWhichSideOfTheLineItIsOnButOnlyWhileRinsing) {
    build();
    pressAt(head());
    steps(1);
    EXPECT_FLOAT_EQ(head().localScale.x, 1);
    EXPECT_FLOAT_EQ(drops().velocity.x, -0.5f);
    // Over the left bubbles, left of x = -143: mirrored, spraying right, from the next contact step.
    head().localPosition.x = -250;
    steps(1);
    EXPECT_FLOAT_EQ(head().localScale.x, -1);
    EXPECT_FLOAT_EQ(drops().velocity.x, 0.5f);
    // Over nothing on the right: it stays as it was.
    head().localPosition.x = 300;
    // Without a target under the spray there is no contact step, so the head keeps its last facing
    // even though it is now right of the line.
    steps(5);
    EXPECT_FLOAT_EQ(head().localScale.x, -1);
    // Over the middle bubbles, right of the line: it turns back at once.
    head().localPosition.x = -100;
    steps(1);
    EXPECT_FLOAT_EQ(head().localScale.x, 1);
    EXPECT_FLOAT_EQ(drops().velocity.x, -0.5f);
}

TEST_F(ShowerTest, LiftingTheFingerStopsTheWaterAndTheSoundAtOnce) {
    build();
    pressAt(head());
    steps(1);
    EXPECT_TRUE(obj("Head/Spray/Stream")->activeSelf());
    EXPECT_TRUE(looping("shower"));
    EXPECT_TRUE(drops().emit);
    lift();
    steps(1);
    EXPECT_FALSE(obj("Head/Spray/Stream")->activeSelf());
    EXPECT_FALSE(loop().isPlaying());
    EXPECT_FALSE(drops().emit);
    // Unlike the brush, the shower leaves its hint hidden after a release.
    EXPECT_FALSE(hintShown());
}

TEST_F(ShowerTest, RinsingFadesEveryDirtThatWasOnWhenItStartedWhereverItIs) {
    build();
    // Switched on after the shower has started, so it is not among the dirt the shower collected
    // and must keep its alpha of 1. Dirt1 fades without being touched: 1 - 100 * 0.003 = 0.7.
    obj("Dirt2")->SetActive(true);
    pressAt(head());
    steps(100);
    EXPECT_NEAR(alpha("Dirt1"), 0.7f, 1e-4);
    EXPECT_FLOAT_EQ(alpha("Dirt2"), 1);
    EXPECT_NEAR(alpha("Bubbles"), 0.7f, 1e-4);
}

// Runs both endings in one world, one after the other. The first pass uses the normal build; the
// second replaces the stage by hand.
TEST_F(ShowerTest, DoneItFadesAndASecondLaterShowsTheNextButtonOrInTheToiletEnablesTheChain) {
    for (const char* spray : {"Spray", "ToiletShower"}) {
        SCOPED_TRACE(spray);
        const bool toilet = std::string(spray) == "ToiletShower";
        if (!stage) {
            build(spray);
        } else {
            // The old stage must be gone before the new one arrives, or lookups by name could meet
            // two sets of objects; the step gives the removal time to take effect.
            world.Destroy(stage);
            world.step(kStep);
            // Repeats what the tests need at a stage's root, the counter and the bar with its
            // hint. The new counter starts at zero, so one flowers message is expected in this
            // pass too.
            stage = spawn("toilet", R"({"name": "Stage", "components": [{"type": "WashCounter"}], "children": [)" +
                                        scrub::test::barAndHint() + ", " + showerStage(spray) + "]}");
            world.runSeconds(1.1);
        }
        obj(std::string("Head/") + spray)->GetComponent<Shower>()->leadsToChain = toilet;
        // Drops the sounds of the previous pass, so that "happy" is counted for this ending alone.
        audio.events.clear();
        pressAt(*obj("Head"));
        // At step 334 the bubbles are gone and the first message is sent. The second stage follows
        // 50 steps later, counted below as 25 + 24 + 1.
        steps(334);
        EXPECT_EQ(messages().flowers, 1);
        EXPECT_FALSE(obj("Bubbles")->activeSelf());
        EXPECT_FALSE(loop().isPlaying());
        steps(25);
        EXPECT_LT(obj("Head")->GetComponent<UITexture>()->alpha(), 0.6f) << "fading";
        EXPECT_TRUE(obj("Head")->activeSelf());
        steps(24);
        GameObject& entry = *obj("TrayEntry");
        // Makes sure the pulse is away from its rest size one step before it is switched off;
        // otherwise the check for a scale of 1 would prove nothing.
        EXPECT_GT(entry.localScale.x, 1.01f) << "the tray entry's pulse is mid-swing";
        steps(1);
        EXPECT_FALSE(obj("Head")->activeSelf());
        // Its pulse switched off, the entry is back at rest rather than frozen swollen.
        EXPECT_FLOAT_EQ(entry.localScale.x, 1);
        EXPECT_FLOAT_EQ(entry.localScale.y, 1);
        // Just one ending happens: the toilet sends the chain message, and the other shower shows
        // the Next button with its "happy" sound.
        EXPECT_EQ(messages().chain, toilet ? 1 : 0);
        EXPECT_EQ(obj("NextButton")->activeSelf(), !toilet);
        EXPECT_EQ(played("happy"), toilet ? 0 : 1);
        EXPECT_FALSE(obj("TrayEntry")->GetComponent<TweenScale>()->enabled());
        EXPECT_TRUE(shining());
        // Lets go so that the next pass starts without a finger down.
        lift();
        steps(1);
    }
}

TEST_F(WashingWorld, Shower1RinsesTheLatherAndDirtWhileWaterDropsAppear) {
    build(shower1Stage());
    world.runSeconds(1.1);
    pressAt(*obj("Head"));
    steps(100);
    // Lather and dirt lose 0.004 a step, so 100 steps leave 0.6, while the drops gain 0.005 a step
    // and reach 0.5.
    EXPECT_NEAR(alpha("Lather"), 0.6f, 1e-4);
    EXPECT_NEAR(alpha("BasinDirt"), 0.6f, 1e-4);
    EXPECT_NEAR(alpha("Drops"), 0.5f, 1e-4);
    EXPECT_TRUE(looping("shower"));
    // Makes 250 steps, where the rinse ends: the drops stand at 250 * 0.005 = 1.25.
    steps(150);
    EXPECT_NEAR(alpha("Drops"), 1.25f, 1e-3) << "not clamped";
    EXPECT_EQ(messages().washing, 1);
}

// --- shampu, soap, towel, conditioner ----------------------------------------------------------

TEST_F(WashingWorld, ShampuFillsOnlyTheChosenFixturesFoamAndTiltsWhileHeld) {
    build(shampuStage());
    world.runSeconds(1.1);
    // Hides two patches after the tool has started, so the choice must be read while the tool
    // works and not stored at start-up.
    showFoams(*this, 0b010);
    GameObject& bottle = *obj("Bottle");
    pressAt(bottle);
    steps(100);
    EXPECT_NEAR(alpha("Foam1"), 0.3f, 1e-4);
    EXPECT_FLOAT_EQ(alpha("Foam0"), 0);
    EXPECT_FLOAT_EQ(alpha("Foam2"), 0);
    EXPECT_NEAR(bottle.localRotation.z, 40, 0.01);
    EXPECT_TRUE(looping("soap"));
    EXPECT_TRUE(bottle.GetComponent<ParticleEmitter>()->emit);
    lift();
    steps(15);
    EXPECT_NEAR(bottle.localRotation.z, 0, 0.01);
    EXPECT_TRUE(hintShown());
    // With every patch shown (the toilet) every patch fills; with none shown none does, and the bar stays.
    showFoams(*this, kAllFoams);
    pressAt(bottle);
    steps(10);
    // Foam0 stayed at 0 while hidden, so ten steps give 10 * 0.003 = 0.03. The bottle doesn't lie
    // over Foam0 or Foam2, yet they fill as well.
    EXPECT_NEAR(alpha("Foam0"), 0.03f, 1e-4);
    EXPECT_NEAR(alpha("Foam2"), 0.03f, 1e-4);
    float before = bar();
    // Hides the patches while the finger is still down, so contact goes on with nothing to fill:
    // neither the alphas nor the bar may move.
    showFoams(*this, 0);
    steps(10);
    EXPECT_NEAR(alpha("Foam0"), 0.03f, 1e-4);
    EXPECT_FLOAT_EQ(bar(), before);
}

// A washing scene hands its tools the fixture, not a list of its foams: the bottle takes each
// patch tagged Soap below it at any depth, and neither another tag below it nor a Soap outside it.
TEST_F(WashingWorld, AToolTakesItsFoamsFromBelowTheFixtureByTag) {
    const std::string bottle = R"({"type": "TweenRotation", "enabled": false, "from": [0, 0, 0], "to": [0, 0, 40], "duration": 0.2},
        {"type": "TweenAlpha", "enabled": false, "from": 1, "to": 0, "duration": 1},
        {"type": "Shampu", "guesture": "Hint", "shampuParticles": "Bottle", "foamsUnder": "Fixture", "progressBar": "BarFrame/Bar"})";
    // Foam0 is a direct child and Foam1 sits one level deeper, so both depths are tried. Stain has
    // the wrong tag and Outside the wrong parent; each must stay at 0.
    build(R"({"name": "Fixture", "children": [)" + target("Foam0", "Soap", -300, -60, 0) +
          R"(, {"name": "Model", "children": [)" + target("Foam1", "Soap", 0, -60, 0) + ", " +
          target("Stain", "Dirt", 300, 100, 0) + "]}]}, " + target("Outside", "Soap", 300, -60, 0) + ", " +
          oneTool("Bottle", bottle));
    world.runSeconds(1.1);
    pressAt(*obj("Bottle"));
    steps(10);
    EXPECT_NEAR(alpha("Fixture/Foam0"), 0.03f, 1e-4);
    EXPECT_NEAR(alpha("Fixture/Model/Foam1"), 0.03f, 1e-4);
    EXPECT_FLOAT_EQ(alpha("Fixture/Model/Stain"), 0);
    EXPECT_FLOAT_EQ(alpha("Outside"), 0);
    EXPECT_GT(bar(), 0.f);
}

// The tool is never pressed: the search for foams and its report belong to start-up, so 0.1 s is
// enough.
TEST_F(WashingWorld, AFixtureWithoutFoamsIsReported) {
    build(R"({"name": "Fixture", "children": [)" + target("Stain", "Dirt", 300, 100, 0) + "]}, " +
          oneTool("Bottle",
                  R"({"type": "Shampu", "guesture": "Hint", "shampuParticles": "Bottle", "foamsUnder": "Fixture"})"));
    world.runSeconds(0.1);
    EXPECT_TRUE(Log::contains("Shampu on '" + obj("Bottle")->path() + "': no foam tagged Soap below 'Fixture'"));
}

TEST_F(WashingWorld, TowelDriesFullDropsInAHundredStepsWithTheBarAtOnly045) {
    build(towelStage());
    world.runSeconds(1.1);
    pressAt(*obj("Towel"));
    // After 99 steps of 0.01 the drops are at about 0.01, still above the 0.001 limit, so the
    // towel must still be there.
    steps(99);
    EXPECT_TRUE(obj("Towel")->activeSelf());
    EXPECT_FALSE(loop().isPlaying()) << "the towel makes no sound";
    steps(1);
    EXPECT_LT(alpha("Drops"), 0.001f);
    // The bar ends at 100 * 0.0045 = 0.45; the end is decided by the drops, not by a full bar.
    EXPECT_NEAR(bar(), 0.45f, 1e-4);
    EXPECT_EQ(messages().washing, 1);
    EXPECT_FALSE(obj("Towel")->activeSelf());
}

TEST_F(WashingWorld, ConditionerSqueezesABlobThatShowsTheConditionerThenRubsItIn) {
    build(conditionerStage());
    // Neither object in this stage has a ToolController, so there is no rest pose to wait for
    // before pressing.
    pressAt(*obj("Conditioner"));
    steps(1);
    lift();
    EXPECT_FALSE(hintShown());
    EXPECT_TRUE(obj("Blob")->activeSelf());
    EXPECT_FALSE(obj("Blob")->GetComponent<BoxCollider>()->enabled());
    // 0.3 s is 15 steps; the extra one lets the finished tween's call reach the conditioner, which
    // turns on the blob's collider and hint and hides itself.
    steps(16);  // the blob's 0.3 s appearing animation
    EXPECT_TRUE(obj("Blob")->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(obj("BlobHint")->activeSelf());
    EXPECT_FALSE(obj("Conditioner")->activeSelf());

    auto* blob = obj("Blob")->GetComponent<ApplyConditionerBlob>();
    pressAt(*obj("Blob"));
    steps(1);
    EXPECT_FALSE(obj("BlobHint")->activeSelf());
    EXPECT_TRUE(looping("soap"));
    // 0.01 a step, summed in 32 bits: 100 steps make 0.9999993, so the turn comes at step 101.
    steps(99);
    EXPECT_NEAR(alpha("Spread"), 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(blob->increment(), 0.01f);
    steps(1);
    EXPECT_GT(alpha("Spread"), 1.0f);
    // The increment changes sign once alpha has gone above 1, so the same rubbing now fades the
    // conditioner out.
    EXPECT_FLOAT_EQ(blob->increment(), -0.01f);
    // Alpha turned at about 1.01, so 101 steps down bring it to just about 0, which is not yet
    // below 0. One more step passes the limit and ends the stage.
    steps(101);
    EXPECT_GE(alpha("Spread"), 0.f);
    EXPECT_TRUE(obj("Blob")->activeSelf());
    EXPECT_FALSE(obj("NextButton")->activeSelf());
    steps(1);  // 203 in all
    EXPECT_LT(alpha("Spread"), 0.f);
    EXPECT_FALSE(obj("Blob")->activeSelf());
    EXPECT_TRUE(obj("NextButton")->activeSelf());
    EXPECT_FALSE(obj("TrayEntry")->GetComponent<UIButton>()->isEnabled());
    EXPECT_FALSE(obj("TrayEntry")->GetComponent<TweenScale>()->enabled());
    EXPECT_FALSE(loop().isPlaying());
    EXPECT_TRUE(shining());
    // This stage ends by showing the Next button itself, so no washing message may be sent.
    EXPECT_EQ(messages().washing, 0);
}

// A tool switched on and pressed in the same frame: its start-up must come first, or it would
// clear the bar's "shown" flag after the press and reset the bar on the next press.
TEST_F(WashingWorld, AToolSwitchedOnAndPressedInOneFrameIsSetUpBeforeThePress) {
    build(towelStage());
    GameObject& towel = *obj("Towel");
    towel.SetActive(false);
    steps(2);
    // Switches the towel on inside input handling, just before the press is passed on, so both
    // fall in the same frame and the tool has had no earlier frame in which to start.
    world.inputHandler = [this, &towel](const std::vector<InputEvent>& ev) {
        towel.SetActive(true);
        ui.handle(ev);
    };
    pressAt(towel);
    steps(10);
    lift();
    steps(1);
    pressAt(towel);
    steps(10);
    // Both presses add up: 20 * 0.0045 = 0.09. A bar reset on the second press would show half of
    // that.
    EXPECT_NEAR(bar(), 20 * 0.0045f, 1e-4);
}

}  // namespace

namespace {

// Let go, a tool says "no" only where it lies off its target at that moment, however few physics
// steps came between its last move and the release.
TEST_F(WashingWorld, AToolSaysNoWhereItIsLetGoOffItsTargetWhateverTheStepsBefore) {
    struct Case {
        const char* name;
        std::vector<Vec3> stops;  // where the finger is at each frame after the press, the last one the release's
        bool refused;
    };
    const Vec3 on{0, -60, 0}, alsoOn{30, -40, 0}, off{600, 300, 0};
    // The third case spends five frames off the target and comes back in the frame of the release,
    // so a result remembered from an earlier step would give the wrong answer. The first case is
    // the reverse.
    const Case cases[] = {
        {"moved off and let go in one frame", {off}, true},
        {"moved off, let go a frame later", {off, off}, true},
        {"back onto its target and let go in one frame", {off, off, off, off, off, alsoOn}, false},
        {"moved along its target", {alsoOn}, false},
    };
    build(towelStage());
    world.runSeconds(1.1);
    GameObject& towel = *obj("Towel");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the towel back by hand, since the previous case may have left it elsewhere; the two
        // steps let the new contact register.
        towel.localPosition = on;
        steps(2);
        pressAt(towel);
        steps(3);
        for (std::size_t i = 0; i < c.stops.size(); ++i) {
            finger = c.stops[i];
            world.pushInput({InputEvent::Kind::PointerMove, worldToScreen(world, {finger.x, finger.y})});
            // For the last stop the release is queued before the step, so the move and the release
            // are handled in the same frame.
            if (i + 1 == c.stops.size()) lift();
            steps(1);
        }
        const TweenWiggle* wiggle = towel.GetComponent<TweenWiggle>();
        // The wiggle component may not exist if the tool has never refused, so a null pointer
        // counts as not wiggling.
        EXPECT_EQ(wiggle && wiggle->isWiggling(), c.refused);
        // Leaves 1.2 s between cases, so that a wiggle from this one isn't taken for a refusal in
        // the next.
        steps(60);
    }
}

}  // namespace
