/*
 * Exercises the UI toolkit without a window or sound device: a test builds a few objects in a
 * World, moves time on by hand, feeds pointer events to UiInput or draws through renderUi, then
 * compares the outcome with worked-out numbers. Pointer call-backs and button events end up as
 * text in Probe's journal, which outlives a single test, while draw calls end up in a recording
 * renderer, so order and count can be checked as plain lists. Table-driven tests build their
 * objects anew for a case, destroy them and step the world by no time before the next one. A test
 * that lends the world a local renderer or audio recorder takes it back before returning, because
 * the world belongs to the fixture and lives longer than the test's locals.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/audio.hpp"
#include "support/probe.hpp"
#include "ui/anchor.hpp"
#include "ui/audio_source.hpp"
#include "ui/button.hpp"
#include "ui/drag.hpp"
#include "ui/highlight.hpp"
#include "ui/particles.hpp"
#include "ui/scroll.hpp"
#include "ui/tween.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"

using namespace scrub;
using scrub::test::only;
using scrub::test::Probe;

namespace {

// Writes every pointer call-back it gets into Probe's journal as "<object>.<what>".
class TouchProbe : public Component {
    SCRUB_COMPONENT(TouchProbe)
protected:
    // The digit tells the two halves of a press apart: 1 when the finger lands, 0 when it lifts or
    // the object is let go. The expected journals further down are written in exactly this form.
    void OnPress(bool down) override { note(down ? "press1" : "press0"); }
    void OnClick() override { note("click"); }
    void OnDestroy() override { note("destroy"); }
    // The delta arrives with y pointing up, the opposite of the screen: a finger going from (660,
    // 360) to (670, 350) is written as "drag(10,10)". Whole numbers print without decimals, which
    // the expected strings rely on.
    void OnDrag(Vec2 d) override {
        std::ostringstream s;
        s << "drag(" << d.x << "," << d.y << ")";
        note(s.str());
    }

private:
    // The object's name goes in front so that a test with several targets can see which one was
    // told. Two probes on one object write the same line twice.
    void note(const std::string& what) { Probe::journal().push_back(gameObject().name() + "." + what); }
};
SCRUB_DEFINE_COMPONENT(TouchProbe, Component, nullptr)

// Records what the UI pass draws, in order.
class FakeRenderer final : public Renderer {
public:
    // One entry serves every kind of call: name holds the picture's name, the text drawn or the
    // written-out clip, and stays empty for a plain rectangle. A clip entry has a default quad and
    // colour.
    struct Call {
        std::string kind, name;
        Quad q;
        Color c;
    };
    // Emptied by beginFrame, so after a renderUi it holds that pass alone and a test can render
    // again without clearing it.
    std::vector<Call> calls;
    // Picture sizes as a test sets them up, by picture name. A name that is not in here makes
    // pictureSize return false and leave w and h untouched.
    std::map<std::string, std::pair<int, int>> sizes;
    int frames = 0;

    void beginFrame(Color) override {
        calls.clear();
        ++frames;
    }
    void drawPicture(const std::string& p, const Quad& q, Color t) override { calls.push_back({"picture", p, q, t}); }
    void drawRect(const Quad& q, Color c) override { calls.push_back({"rect", "", q, c}); }
    // A null rectangle means clipping ends. Both cases are written into the name, so names() shows
    // where a clip starts and stops among the pictures drawn.
    void setClip(const ClipRect* r) override {
        std::ostringstream s;
        if (r) s << "clip " << r->x0 << "," << r->y0 << "," << r->x1 << "," << r->y1;
        else s << "clip off";
        calls.push_back({"clip", s.str(), {}, {}});
    }
    // The number and the alignment passed in are not kept, so a test that wants to check them has
    // to extend Call first.
    void drawText(const std::string& text, int, const Quad& box, TextAlign, Color c) override {
        calls.push_back({"text", text, box, c});
    }
    bool pictureSize(const std::string& p, int& w, int& h) override {
        auto it = sizes.find(p);
        if (it == sizes.end()) return false;
        w = it->second.first;
        h = it->second.second;
        return true;
    }
    bool checkPicture(const std::string&, std::string&) override { return true; }
    void endFrame() override {}
    Image capture() override { return {}; }
    // Gives one name per call in drawing order, clip entries included, so comparing the list
    // checks order, count and absence in one go.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.name);
        return out;
    }
};

// A quarter is exact in binary, so adding steps up brings no rounding: five of them are exactly
// 1.25 s, and a tween reaches its end on the step the tables say.
constexpr double kQuarter = 0.25;

struct UiTest : ::testing::Test {
    World world;
    UiInput input{world};
    // The world is new for each test, but the journal and the log are static and would still hold
    // what an earlier test wrote, so they are emptied here.
    void SetUp() override {
        Probe::journal().clear();
        Log::clear();
    }
    // The position is local to the parent; without a parent the object stands at the root, where
    // local and world position are the same. The world owns the object, so the pointer is good
    // until the object is destroyed.
    GameObject* make(const std::string& name, GameObject* parent = nullptr, Vec3 pos = {}) {
        GameObject* o = world.createObject(name, parent);
        o->localPosition = pos;
        return o;
    }
    // A touch target of 100 x 100 around the object.
    GameObject* target(const std::string& name, GameObject* parent = nullptr, Vec3 pos = {}) {
        GameObject* o = make(name, parent, pos);
        o->AddComponent<BoxCollider>();
        o->AddComponent<TouchProbe>();
        return o;
    }
    // Runs n separate frames, not one long one. A tween of 1 s without a delay has then gone n/4
    // of its way, which is how the expected values below are worked out.
    void quarters(int n) {
        for (int i = 0; i < n; ++i) world.step(kQuarter);
    }
    // Hands over one event at once, outside any frame. What the handler does can be checked
    // straight away, while things that wait for the end of a frame still need a world.step.
    void send(InputEvent::Kind k, Vec2 screen) { input.handle({{k, screen}}); }
    void down(Vec2 s) { send(InputEvent::Kind::PointerDown, s); }
    void move(Vec2 s) { send(InputEvent::Kind::PointerMove, s); }
    void up(Vec2 s) { send(InputEvent::Kind::PointerUp, s); }
};

// Allows a thousandth, since most of these values come out of float products with scales and
// factors. Where an exact value matters, the tests compare with EXPECT_EQ instead.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

// ---------------------------------------------------------------- tweens

struct TweenCase {
    const char* name;
    UITweener::Style style;
    bool forward;
    // Where the tween stands before Play is called: 0 is the `from` end and 1 the `to` end, so the
    // reverse cases start at 1.
    float startFactor;
    int quarterSeconds;  // of a 1 s tween
    // Does double duty: the tween's expected factor and, because `from` is zero in this test, the
    // share of `to` at which the object must stand.
    float factor;
    // forwardAfter differs from forward just where a ping-pong has turned round an odd number of
    // times.
    bool running, forwardAfter;
};
// Over a 1 s tween, a loop after 1.25 s has wrapped to 0.25, or to 0.75 in reverse. A ping-pong
// after 1.5 s has turned at 1 and come back to 0.5; after 2.25 s it has turned at 0 too and stands
// at 0.25. In the last row 43 quarters are 10.75 s: five round trips of 2 s, then 0.75 on the way
// up.
const TweenCase kTweenCases[] = {
    {"once forward halfway", UITweener::Style::Once, true, 0, 2, 0.5f, true, true},
    {"once forward stops at the end", UITweener::Style::Once, true, 0, 5, 1, false, true},
    {"once reverse", UITweener::Style::Once, false, 1, 1, 0.75f, true, false},
    {"once reverse stops at 0", UITweener::Style::Once, false, 1, 4, 0, false, false},
    {"once forward from the end finishes at once", UITweener::Style::Once, true, 1, 1, 1, false, true},
    {"loop wraps 1 to 0", UITweener::Style::Loop, true, 0, 5, 0.25f, true, true},
    {"loop reverse wraps 0 to 1", UITweener::Style::Loop, false, 1, 5, 0.75f, true, false},
    {"ping-pong bounces at 1", UITweener::Style::PingPong, true, 0, 6, 0.5f, true, false},
    {"ping-pong bounces at 0", UITweener::Style::PingPong, true, 0, 9, 0.25f, true, true},
    {"ping-pong never finishes", UITweener::Style::PingPong, true, 0, 43, 0.75f, true, true},
};

TEST_F(UiTest, TweenFactorAndValueByStyleAndDirection) {
    for (const TweenCase& c : kTweenCases) {
        SCOPED_TRACE(c.name);
        auto* t = make(c.name)->AddComponent<TweenPosition>();
        t->from = {0, 0, 0};
        t->to = {100, -200, 4};
        t->style = c.style;
        // Set before Play, which sets the direction and carries on from the factor it finds. The
        // row that starts forward at 1 depends on this: it is at its end already and must finish
        // on the first frame.
        t->setTweenFactor(c.startFactor);
        t->Play(c.forward);
        quarters(c.quarterSeconds);
        EXPECT_NEAR(t->tweenFactor(), c.factor, 1e-5);
        EXPECT_EQ(t->enabled(), c.running);
        EXPECT_EQ(t->isForward(), c.forwardAfter);
        expectNear(t->gameObject().localPosition, Vec3{100, -200, 4} * c.factor);
        // The step of no time lets the world finish the removal without moving anything on, so no
        // tween of this case is still around in the next one.
        world.Destroy(&t->gameObject());
        world.step(0);
    }
}

// Which end counts as the beginning follows the direction: 0 and `from` when playing forward, 1
// and `to` in reverse. The scale is checked with no step in between, so the reset itself must
// write the value to the object.
TEST_F(UiTest, ResetToBeginningGoesToTheStartOfTheDirection) {
    auto* t = make("T")->AddComponent<TweenScale>();
    t->from = {1, 1, 1};
    t->to = {3, 3, 3};
    quarters(2);
    expectNear(t->gameObject().localScale, {2, 2, 2});
    t->ResetToBeginning();
    EXPECT_EQ(t->tweenFactor(), 0);
    expectNear(t->gameObject().localScale, {1, 1, 1});
    quarters(1);
    expectNear(t->gameObject().localScale, {1.5f, 1.5f, 1.5f});

    // The direction has to be turned before the reset, or the tween would go to 0. From 3 a
    // quarter of the way back towards 1 is 2.5.
    t->PlayReverse();
    t->ResetToBeginning();
    EXPECT_EQ(t->tweenFactor(), 1);
    expectNear(t->gameObject().localScale, {3, 3, 3});
    quarters(1);
    expectNear(t->gameObject().localScale, {2.5f, 2.5f, 2.5f});
}

// A pulse stopped wherever it stands leaves its object at the start value and, switched on again,
// swells from there rather than jumping back to where it stopped.
TEST_F(UiTest, StopAndResetLeavesTheStartValueAndPlaysAfreshFromIt) {
    struct Case {
        const char* name;
        UITweener::Style style;
        int quarterSeconds;  // of a 1 s tween from 1 to 3
    };
    const Case cases[] = {
        {"ping-pong on its way back", UITweener::Style::PingPong, 6},
        {"loop mid-way", UITweener::Style::Loop, 3},
        {"once, finished", UITweener::Style::Once, 5},
        {"never played", UITweener::Style::Once, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = make(c.name)->AddComponent<TweenScale>();
        t->from = {1, 1, 1};
        t->to = {3, 3, 3};
        t->style = c.style;
        // The wait uses up the first quarter, so 6 quarters are 1.25 s of play, which puts the
        // ping-pong at 0.75 on its way down, and 5 quarters are exactly one full run of the tween
        // played once.
        t->delay = 0.25f;
        if (c.quarterSeconds == 0) t->setEnabled(false);
        quarters(c.quarterSeconds);
        t->StopAndReset();
        EXPECT_FALSE(t->enabled());
        // Compared exactly: the object must get the start value itself, not something close to it.
        // The same check after two more quarters shows that the stopped tween no longer writes.
        EXPECT_EQ(t->gameObject().localScale, (Vec3{1, 1, 1}));
        quarters(2);
        EXPECT_EQ(t->gameObject().localScale, (Vec3{1, 1, 1}));
        t->setEnabled(true);
        quarters(3);  // the delay again, then half of it
        // The ping-pong was stopped while running backwards, so the reset has to turn its
        // direction round as well as its factor; otherwise it would start again from the wrong
        // side.
        EXPECT_TRUE(t->isForward());
        expectNear(t->gameObject().localScale, {2, 2, 2});
        world.Destroy(&t->gameObject());
        world.step(0);
    }
}

struct EaseCase {
    UITweener::Method method;
    // How far between `from` and `to` the easing stands at half time, as a fraction.
    float mid;
};
const EaseCase kEaseCases[] = {
    {UITweener::Method::Linear, 0.5f},        {UITweener::Method::EaseIn, 0.292893f},
    {UITweener::Method::EaseOut, 0.707107f},  {UITweener::Method::EaseInOut, 0.5f},
    {UITweener::Method::BounceIn, 0.765625f}, {UITweener::Method::BounceOut, 0.234375f},
};

// Sample is called directly, with no frames in between, so this checks the curve apart from any
// timing. `from` is 10 rather than 0 so that an easing that forgot to add it would fail: EaseIn at
// half time gives 10 + 100 x 0.292893 = 39.2893.
TEST_F(UiTest, EasingsStartAtFromAndEndAtTo) {
    auto* t = make("T")->AddComponent<TweenRotation>();
    t->from = {0, 0, 10};
    t->to = {0, 0, 110};
    for (const EaseCase& c : kEaseCases) {
        SCOPED_TRACE(int(c.method));
        t->method = c.method;
        t->Sample(0, false);
        EXPECT_FLOAT_EQ(t->gameObject().localRotation.z, 10);
        t->Sample(1, true);
        EXPECT_FLOAT_EQ(t->gameObject().localRotation.z, 110);
        t->Sample(0.5f, false);
        EXPECT_NEAR(t->gameObject().localRotation.z, 10 + 100 * c.mid, 1e-3);
    }
}

TEST_F(UiTest, DelayHoldsTheTweenAfterItIsSwitchedOn) {
    // The object starts away from the tween's values, so a tween that wrote its start value during
    // the wait would be noticed.
    auto* t = make("T", nullptr, {7, 7, 7})->AddComponent<TweenPosition>();
    // Switched off first so that PlayForward is what switches it on and the wait is counted from
    // there.
    t->setEnabled(false);
    t->to = {100, 0, 0};
    t->delay = 0.5f;
    t->PlayForward();
    quarters(1);
    expectNear(t->gameObject().localPosition, {7, 7, 7});  // not touched while waiting
    // The second quarter completes the 0.5 s wait but gives nothing to the tween itself, so the
    // factor is still 0. The two quarters after it take the tween to 0.5.
    quarters(1);
    EXPECT_EQ(t->tweenFactor(), 0);
    quarters(2);
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0.5f);
    // A reset waits for the delay again.
    t->ResetToBeginning();
    quarters(2);
    EXPECT_EQ(t->tweenFactor(), 0);
}

TEST_F(UiTest, OnFinishedFiresOncePerPlayAndTheTweenSwitchesOff) {
    GameObject* listener = make("Listener");
    listener->AddComponent<Probe>();
    auto* t = make("T")->AddComponent<TweenScale>();
    // The event names its target object and a method to call on it by name. Probe answers "Ping"
    // with a line in the journal, which is what gets counted.
    t->onFinished = {{listener, "Ping", {}}};
    // This is 3 s for a 1 s tween, so one that kept reporting its end on each further frame would
    // leave more than one line.
    quarters(12);
    EXPECT_EQ(only("Ping").size(), 1u);
    EXPECT_FALSE(t->enabled());
    // Played again from its end, it finishes at the next frame.
    t->PlayForward();
    quarters(1);
    EXPECT_EQ(only("Ping").size(), 2u);
}

TEST_F(UiTest, TimeScaleFreezesTweensUnlessTheyIgnoreIt) {
    auto* game = make("Game")->AddComponent<TweenScale>();
    auto* ui = make("Ui")->AddComponent<TweenScale>();
    ui->ignoreTimeScale = true;
    // The world still runs frames, but scaled time stands still in them. The tween that ignores
    // the scale goes by unscaled time and gets half-way in the same two quarters.
    world.setTimeScale(0);
    quarters(2);
    EXPECT_EQ(game->tweenFactor(), 0);
    EXPECT_FLOAT_EQ(ui->tweenFactor(), 0.5f);
}

TEST_F(UiTest, ZeroDurationJumpsToTheEnd) {
    auto* t = make("T")->AddComponent<TweenPosition>();
    t->duration = 0;
    t->to = {5, 6, 0};
    // Any short frame will do. A duration of 0 cannot be divided by, so the tween has to treat it
    // as finished: write `to`, then switch off.
    world.step(0.01);
    expectNear(t->gameObject().localPosition, {5, 6, 0});
    EXPECT_FALSE(t->enabled());
}

TEST_F(UiTest, BeginMovesFromWhereTheObjectIsInWorldSpace) {
    GameObject* parent = make("P", nullptr, {100, 0, 0});
    GameObject* o = make("O", parent, {10, 10, 0});
    // `from` is read off the object's world position: the parent's 100 plus its own 10 gives (110,
    // 10). Half-way to the world's origin is then (55, 5). A tween working in local units would
    // start at (10, 10) and end on the parent instead.
    auto* t = TweenPosition::Begin(*o, 1, {0, 0, 0}, true);
    expectNear(t->from, {110, 10, 0});
    quarters(2);
    expectNear(o->position(), {55, 5, 0});
    quarters(3);
    expectNear(o->position(), {0, 0, 0});
    EXPECT_FALSE(t->enabled());
}

// The wiggle swings about whatever turn the object holds and gives it back exactly: alone, over a
// turn another component writes every frame, and started again half-way.
TEST_F(UiTest, AWiggleSwingsAboutTheRestAndLeavesItAsItWas) {
    constexpr double kFrame = 1.0 / 60;
    // The expected swing in degrees at time t: three full waves of 9 degrees that shrink evenly to
    // nothing. At the end both the wave and its height are zero, so there is no jump when the
    // wiggle stops.
    const auto swing = [](double t) {
        const double f = t / TweenWiggle::kSeconds;
        return 9 * std::sin(2 * 3.14159265358979 * 3 * f) * (1 - f);
    };
    GameObject* still = make("Still");
    // A turn other than 0, so that a wiggle that swung about zero or reset the turn to zero would
    // fail.
    still->localRotation.z = 18;
    TweenWiggle::Begin(*still);
    world.step(kFrame);
    EXPECT_NEAR(still->localRotation.z, 18 + swing(kFrame), 1e-3);
    // The second frame tells whether the last offset was taken off before the new one went on. If
    // offsets piled up, the angle would be 18 plus both swings.
    world.step(kFrame);
    EXPECT_NEAR(still->localRotation.z, 18 + swing(2 * kFrame), 1e-3);
    world.runSeconds(1, kFrame);
    EXPECT_FLOAT_EQ(still->localRotation.z, 18);
    EXPECT_FALSE(still->GetComponent<TweenWiggle>()->isWiggling());

    // A tilt running back writes its own turn each frame first: the swing rides on it.
    GameObject* tilted = make("Tilted");
    auto* tilt = tilted->AddComponent<TweenRotation>();
    tilt->to = {0, 0, 40};
    // One frame back from 40 over 0.2 s leaves 40 x (1 - (1/60) / 0.2), about 36.67 degrees, and
    // the swing is added to that. The tilt runs out well within the second that follows, so both
    // must then be gone and the turn is 0.
    tilt->duration = 0.2f;
    tilt->setTweenFactor(1);
    tilt->PlayReverse();
    TweenWiggle::Begin(*tilted);
    world.step(kFrame);
    EXPECT_NEAR(tilted->localRotation.z, 40 * (1 - kFrame / 0.2) + swing(kFrame), 1e-2);
    world.runSeconds(1, kFrame);
    EXPECT_FLOAT_EQ(tilted->localRotation.z, 0);

    // Started again mid-swing, it restarts from the rest, so quick taps cannot make it drift.
    TweenWiggle::Begin(*still);
    world.runSeconds(0.1, kFrame);
    TweenWiggle::Begin(*still);
    // Checked with no frame in between: the second Begin must itself take off the running swing.
    // If it took the current angle as the rest, each quick tap would shift the object a little for
    // good.
    EXPECT_FLOAT_EQ(still->localRotation.z, 18);
    world.runSeconds(1, kFrame);
    EXPECT_FLOAT_EQ(still->localRotation.z, 18);
    // Begin has been called three times on this object, yet it carries one component: a wiggle
    // that is running or has finished is used again rather than added anew.
    EXPECT_EQ(still->components().size(), 1u);
}

// Alpha is not clamped by tweens or widgets, only when drawn; the progress bar does clamp.
TEST_F(UiTest, AlphaPassesOneAndZeroWhileTheProgressBarClamps) {
    FakeRenderer r;
    auto* up = make("Up")->AddComponent<UITexture>();
    up->mainTexture.name = "up";
    auto* fadeUp = up->gameObject().AddComponent<TweenAlpha>();
    fadeUp->from = 0;
    fadeUp->to = 2;
    auto* downTex = make("Down")->AddComponent<UITexture>();
    downTex->mainTexture.name = "down";
    auto* fadeDown = downTex->gameObject().AddComponent<TweenAlpha>();
    fadeDown->from = 1;
    fadeDown->to = -1;
    // At three quarters the fades stand at 0 + 2 x 0.75 = 1.5 and at 1 - 2 x 0.75 = -0.5, so one
    // is past each end of the usual range.
    quarters(3);
    EXPECT_FLOAT_EQ(up->alpha(), 1.5f);
    EXPECT_FLOAT_EQ(fadeUp->value(), 1.5f);
    EXPECT_FLOAT_EQ(up->finalAlpha(), 1.5f);
    EXPECT_FLOAT_EQ(downTex->alpha(), -0.5f);
    renderUi(world, r, {});
    ASSERT_EQ(r.names(), (std::vector<std::string>{"up"}));  // below 0 is not drawn
    EXPECT_FLOAT_EQ(r.calls[0].c.a, 1);  // clamped when drawn

    auto* bar = make("Bar")->AddComponent<UIProgressBar>();
    // One value above the range, one below and one inside it, to show that the bar cuts at both
    // ends and leaves the rest as given.
    for (auto [in, out] : {std::pair{1.5f, 1.f}, {-0.5f, 0.f}, {0.3f, 0.3f}}) {
        bar->setValue(in);
        EXPECT_FLOAT_EQ(bar->value(), out);
    }
}

TEST_F(UiTest, FinalAlphaMultipliesEveryAncestorWidget) {
    auto* panel = make("Panel")->AddComponent<UIWidget>();
    panel->setAlpha(0.5f);
    GameObject* group = make("Group", &panel->gameObject());  // no widget: no effect
    auto* card = make("Card", group)->AddComponent<UITexture>();
    card->setAlpha(0.8f);
    auto* icon = make("Icon", &card->gameObject())->AddComponent<UISprite>();
    // The panel's 0.5 times the card's own 0.8. The icon adds a factor of 1 and so has the same
    // 0.4, and the group in between has no widget and is passed over without breaking the chain.
    EXPECT_FLOAT_EQ(card->finalAlpha(), 0.4f);
    EXPECT_FLOAT_EQ(icon->finalAlpha(), 0.4f);
    // The UI pass works the same product out on its way down the tree.
    FakeRenderer r;
    card->mainTexture.name = "card";
    icon->spriteName = "icon";
    renderUi(world, r, {});
    ASSERT_EQ(r.names(), (std::vector<std::string>{"card", "icon"}));
    EXPECT_FLOAT_EQ(r.calls[0].c.a, 0.4f);
    EXPECT_FLOAT_EQ(r.calls[1].c.a, 0.4f);
    // A zero at the top makes the product zero for the widgets below it, and the pass leaves those
    // out altogether instead of drawing them transparent.
    panel->setAlpha(0);
    EXPECT_FLOAT_EQ(icon->finalAlpha(), 0);
    renderUi(world, r, {});
    EXPECT_TRUE(r.calls.empty());
}

// ---------------------------------------------------------------- drawing

TEST_F(UiTest, DrawsByDepthThenHierarchyAndSkipsWhatIsHidden) {
    FakeRenderer r;
    // Object and picture get the same name, so the recorded names read as the objects in the order
    // they were drawn.
    auto tex = [&](const char* name, std::int32_t depth, GameObject* parent = nullptr) {
        auto* t = make(name, parent)->AddComponent<UITexture>();
        t->mainTexture.name = name;
        t->depth = depth;
        return t;
    };
    auto* a = tex("a", 2);
    tex("c", 2, &a->gameObject());
    tex("b", 1);
    tex("invisible", 0)->setAlpha(0);
    tex("off", 0)->gameObject().SetActive(false);
    tex("disabled", 0)->setEnabled(false);
    tex("d", 1);
    auto* spark = make("Spark")->AddComponent<ParticleEmitter>();
    spark->picture.name = "spark";
    spark->renderQueue = 3001;  // depth 1
    spark->Burst(1);
    tex("e", -1);
    // Depth sorts first: e at -1, then the ones at 1, then those at 2. Among equals the order of
    // the tree decides, so b, d and spark follow each other as they were made, and the parent a
    // comes before its child c. The three at depth 0 must be missing: one is fully transparent,
    // one inactive, one has its widget switched off.
    renderUi(world, r, {});
    EXPECT_EQ(r.frames, 1);
    EXPECT_EQ(r.names(), (std::vector<std::string>{"e", "b", "d", "spark", "a", "c"}));
}

TEST_F(UiTest, LayersDrawAboveEveryDepthAndAClipCutsItsWholeSubtree) {
    FakeRenderer r;
    auto tex = [&](const char* name, std::int32_t depth, GameObject* parent = nullptr, Vec3 at = {}) {
        auto* t = make(name, parent, at)->AddComponent<UITexture>();
        t->mainTexture.name = name;
        t->depth = depth;
        return t;
    };
    GameObject* popup = make("Popup");
    // Set on the parent alone; dim and card get it from there. Their 200 and 210 would put them
    // under the bar's 310 if depth were compared across layers.
    popup->setLayer(1);
    tex("dim", 200, popup);
    tex("card", 210, popup);
    tex("bar", 310);
    GameObject* list = make("List", nullptr, {100, 0, 0});
    list->localScale = {2, 2, 1};
    auto* clip = list->AddComponent<UIClip>();
    clip->size = {100, 50, 1};
    tex("frame", 5, list);  // the clip's own object is cut too
    tex("entry", 6, make("Row", list, {10, 0, 0}));
    tex("after", 7);
    renderUi(world, r, {});
    // The list's area: 200 x 100 screen pixels round (740, 360).
    EXPECT_EQ(r.names(), (std::vector<std::string>{"clip 640,310,840,410", "frame", "entry", "clip off", "after", "bar",
                                                   "dim", "card"}));
    // A clip without width leaves no visible area, so frame and entry are skipped and no clip call
    // is made either. What is not under the list is drawn as before.
    clip->size = {0, 50, 1};
    renderUi(world, r, {});
    EXPECT_EQ(r.names(), (std::vector<std::string>{"after", "bar", "dim", "card"}));
}

TEST_F(UiTest, ScreenQuadFollowsWorldPlacementTurnAndMirror) {
    FakeRenderer r;
    GameObject* p = make("P", nullptr, {100, 50, 0});
    p->localRotation.z = 30;
    p->localScale = {-1, 2, 1};
    auto* t = make("T", p)->AddComponent<UITexture>();
    t->mainTexture.name = "pic";
    t->width = 200;
    t->height = 100;
    t->color = {1, 0.5f, 0, 1};
    renderUi(world, r, {});
    ASSERT_EQ(r.calls.size(), 1u);
    const Quad& q = r.calls[0].q;
    // The screen's origin is its top left corner with y down, the world's is the centre with y up.
    // So (100, 50) lands at 640 + 100 and 360 - 50. The y flip also turns 30 degrees into -30, and
    // the parent's -1 scale shows up as a negative width, which stands for a mirrored picture.
    EXPECT_FLOAT_EQ(q.cx, 740);
    EXPECT_FLOAT_EQ(q.cy, 310);
    EXPECT_FLOAT_EQ(q.w, -200);
    EXPECT_FLOAT_EQ(q.h, 200);
    EXPECT_FLOAT_EQ(q.rotation, -30);
    EXPECT_EQ(r.calls[0].c, (Color{1, 0.5f, 0, 1}));
    // Off the centre of a turned parent, the pass agrees with the widget's own sums.
    t->gameObject().localPosition = {40, -25, 0};
    renderUi(world, r, {});
    // The widget works its place out from its own object while the pass carries it down the tree,
    // so the two sums can drift apart. An offset under a turned, mirrored and stretched parent is
    // where that would show.
    Quad own = t->screenQuad();
    EXPECT_NEAR(r.calls[0].q.cx, own.cx, 1e-3);
    EXPECT_NEAR(r.calls[0].q.cy, own.cy, 1e-3);
    Vec3 wp = t->gameObject().position();
    EXPECT_NEAR(own.cx, 640 + wp.x, 1e-3);
    EXPECT_NEAR(own.cy, 360 - wp.y, 1e-3);
    t->gameObject().localPosition = {};
    // The parent already mirrors the picture, so flipping it again cancels out and the width is
    // positive once more.
    t->flipX = true;
    renderUi(world, r, {});
    EXPECT_FLOAT_EQ(r.calls[0].q.w, 200);
}

TEST_F(UiTest, ProgressBarFillsFromTheLeft) {
    FakeRenderer r;
    auto* bar = make("Bar")->AddComponent<UIProgressBar>();
    bar->width = 200;
    bar->height = 20;
    bar->setValue(0.25f);
    renderUi(world, r, {});
    // Two calls: the whole bar first, then the filled part on top. A quarter of 200 is 50 wide;
    // the bar's left edge is at 640 - 100 = 540, so the fill's centre is at 540 + 25 = 565.
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_FLOAT_EQ(r.calls[0].q.w, 200);
    EXPECT_FLOAT_EQ(r.calls[1].q.cx, 640 - 75);
    EXPECT_FLOAT_EQ(r.calls[1].q.w, 50);
    EXPECT_EQ(r.calls[1].c, bar->fillColor);
    bar->fillPicture.name = "fill";
    renderUi(world, r, {});
    EXPECT_EQ(r.calls[1].name, "fill");
}

TEST_F(UiTest, PictureSizeAndAspectNeedARenderer) {
    FakeRenderer r;
    r.sizes["wide"] = {300, 100};
    auto* t = make("T")->AddComponent<UITexture>();
    t->setPicture("wide");
    t->MakePixelPerfect();  // no renderer in the world: nothing happens
    EXPECT_FLOAT_EQ(t->width, 100);
    // The renderer is where picture sizes come from. It is a local of this test, so the pointer is
    // cleared again at the end, before the fixture's world could use it after it is gone.
    world.services.renderer = &r;
    t->MakePixelPerfect();
    EXPECT_FLOAT_EQ(t->width, 300);
    EXPECT_FLOAT_EQ(t->height, 100);
    t->width = 150;
    // The ratio is applied when the picture is set, so the mode and the side to keep have to be in
    // place first. With 300 x 100, a width of 150 gives height 50, and further down a height of 30
    // gives width 90.
    t->keepAspectRatio = UITexture::AspectRatio::BasedOnWidth;
    t->setPicture("wide");
    EXPECT_FLOAT_EQ(t->height, 50);
    t->keepAspectRatio = UITexture::AspectRatio::BasedOnHeight;
    t->height = 30;
    t->setPicture("wide");
    EXPECT_FLOAT_EQ(t->width, 90);
    world.services.renderer = nullptr;
}

// ---------------------------------------------------------------- input dispatch

struct PickObject {
    const char* name;
    // A parent has to stand before its children in the list, because its pointer is looked up
    // while the list is still being built.
    int parent;  // index into the case's list, -1 for the root
    std::int32_t depth;  // INT_MIN: no widget
    bool colliderOn = true, active = true, touchable = true;
    int layer = INT_MIN;  // INT_MIN: none of its own
    float clip = 0;  // side of a UIClip square on it; 0: none
};
struct PickCase {
    const char* name;
    std::vector<PickObject> objects;
    Vec2 at;  // screen
    const char* expected;  // nullptr: nothing
};
// The design screen's centre, which is the world's origin. Objects made without a position lie
// right under it, so in the tables the choice falls to depth, layer and switches and not to place.
const Vec2 kCentre{640, 360};
// In the clip cases the 60 wide clip reaches 30 to each side while the colliders reach 50. A touch
// 40 to the right is thus still on Entry's collider but outside the clip, and must fall through to
// Behind, which is not under the list. The child without a widget counts as 20, its parent's
// depth, and so beats the 10 beside it, even though that parent takes no touches itself.
const std::vector<PickCase> kPickCases = {
    {"highest depth wins whatever the order", {{"High", -1, 10}, {"Low", -1, 5}}, kCentre, "High"},
    {"a tie goes to the one drawn last", {{"First", -1, 5}, {"Second", -1, 5}}, kCentre, "Second"},
    {"a disabled collider is skipped", {{"Low", -1, 5}, {"High", -1, 10, false}}, kCentre, "Low"},
    {"an inactive object is skipped", {{"Low", -1, 5}, {"High", -1, 10, true, false}}, kCentre, "Low"},
    {"a child without a widget takes its parent's depth",
     {{"Panel", -1, 20, false}, {"Child", 0, INT_MIN}, {"Other", -1, 10}},
     kCentre,
     "Child"},
    {"no widget anywhere is depth 0", {{"Bare", -1, INT_MIN}, {"Behind", -1, -1}}, kCentre, "Bare"},
    {"outside every collider", {{"A", -1, 5}}, {100, 100}, nullptr},
    {"a child trigger that takes no touches leaves the press to its dragged parent",
     {{"Brush", -1, 5}, {"Head", 0, 10, true, true, false}},
     kCentre,
     "Brush"},
    {"a higher layer wins over any depth, whatever the order",
     {{"Popup", -1, 200, true, true, true, 1}, {"Bar", -1, 310}},
     kCentre,
     "Popup"},
    {"children are in their parent's layer",
     {{"Popup", -1, 0, false, true, true, 1}, {"Cross", 0, 5}, {"Bar", -1, 310}},
     kCentre,
     "Cross"},
    {"inside a clip",
     {{"List", -1, INT_MIN, false, true, true, INT_MIN, 60}, {"Entry", 0, 5}, {"Behind", -1, 1}},
     kCentre,
     "Entry"},
    {"past a clip's edge nothing below it is reached",
     {{"List", -1, INT_MIN, false, true, true, INT_MIN, 60}, {"Entry", 0, 5}, {"Behind", -1, 1}},
     {640 + 40, 360},
     "Behind"},
};

TEST_F(UiTest, PickFindsTheTopmostLiveCollider) {
    for (const PickCase& c : kPickCases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = make(c.name);
        std::vector<GameObject*> made;
        for (const PickObject& p : c.objects) {
            // Roots of a case hang under one holder, so destroying the holder clears the whole
            // case whatever its tree looks like.
            GameObject* o = make(p.name, p.parent < 0 ? holder : made[p.parent]);
            if (p.depth != INT_MIN) o->AddComponent<UITexture>()->depth = p.depth;
            auto* box = o->AddComponent<BoxCollider>();
            box->setEnabled(p.colliderOn);
            box->touchable = p.touchable;
            if (p.layer != INT_MIN) o->setLayer(p.layer);
            if (p.clip > 0) o->AddComponent<UIClip>()->size = {p.clip, p.clip, 1};
            o->SetActive(p.active);
            made.push_back(o);
        }
        GameObject* got = input.pick(c.at);
        // Both sides turn "nothing" into the same word, so a null result is never dereferenced and
        // a failure prints readable names.
        EXPECT_EQ(got ? got->name() : "(none)", c.expected ? c.expected : "(none)");
        world.Destroy(holder);
        world.step(0);
    }
}

// A switched-off target that answers presses: the refused presses it gets go to the journal.
class RefusalProbe final : public UIRefusedPress {
    SCRUB_COMPONENT(RefusalProbe)
public:
    void OnRefusedPress() override { Probe::journal().push_back(gameObject().name() + ".refused"); }
};
SCRUB_DEFINE_COMPONENT(RefusalProbe, UIRefusedPress, nullptr)

struct RefusedCase {
    const char* name;
    // Each: name, depth, whether its collider is on, whether it answers when off.
    struct Obj {
        const char* name;
        std::int32_t depth;
        bool on;
        bool answers;
    };
    std::vector<Obj> objects;
    std::vector<std::string> journal;
};
// With equal depth the object drawn last usually wins, yet Off2, made after Live, must not take
// the press from it: a switched-off target answers just when it lies strictly above the live ones.
// A refused press also leaves no press1 or press0, although the objects here carry a TouchProbe
// too.
const std::vector<RefusedCase> kRefusedCases = {
    {"a switched-off target alone answers", {{"Off", 5, false, true}}, {"Off.refused"}},
    {"one that does not answer stays silent", {{"Off", 5, false, false}}, {}},
    {"above a live one it answers, and the live one hears nothing",
     {{"Live", 5, true, false}, {"Off", 10, false, true}},
     {"Off.refused"}},
    {"below a live one the live one takes the press",
     {{"Off", 10, false, true}, {"Live", 20, true, false}},
     {"Live.press1", "Live.press0", "Live.click"}},
    {"on a tie the live one takes the press, drawn before or after",
     {{"Off", 5, false, true}, {"Live", 5, true, false}, {"Off2", 5, false, true}},
     {"Live.press1", "Live.press0", "Live.click"}},
    {"a switched-off answer that itself is off stays silent", {{"Off", 5, false, true}}, {}},
};

TEST_F(UiTest, APressOnASwitchedOffTargetGoesToItsAnswerAndIsNotHeld) {
    for (std::size_t i = 0; i < kRefusedCases.size(); ++i) {
        const RefusedCase& c = kRefusedCases[i];
        SCOPED_TRACE(c.name);
        Probe::journal().clear();
        GameObject* holder = make(c.name);
        for (const auto& p : c.objects) {
            GameObject* o = make(p.name, holder);
            o->AddComponent<UITexture>()->depth = p.depth;
            o->AddComponent<BoxCollider>()->setEnabled(p.on);
            o->AddComponent<TouchProbe>();
            // The last row is told apart by its place: there the answering component itself is
            // switched off. New rows therefore have to go in before it.
            if (p.answers) o->AddComponent<RefusalProbe>()->setEnabled(i + 1 != kRefusedCases.size());
        }
        // Asked without pressing (as the touch-target check does), the same choice.
        const GameObject* at = pressTargetAt(world, kCentre);
        down(kCentre);
        const bool refused = !c.journal.empty() && c.journal[0].ends_with(".refused");
        // Nothing may be held after a refused press, or the later release would be delivered to a
        // target that never heard of the press. The asked-for target must be null in those cases
        // too, which the next check covers.
        EXPECT_EQ(input.pressed() == nullptr, c.journal.empty() || refused);
        EXPECT_EQ(at, input.pressed());
        up(kCentre);
        EXPECT_EQ(Probe::journal(), c.journal);
        world.Destroy(holder);
        world.step(0);
    }
}

// At every shape the world's origin is the screen's centre: what is drawn at an output pixel is
// what a touch there picks, also out on the long side past the design area.
TEST_F(UiTest, AtEachShapeATouchPicksWhatIsDrawnUnderIt) {
    struct Case {
        const char* shape;
        int outW, outH;
    } cases[] = {
        {"4:3", 1024, 768}, {"16:9", 1280, 720}, {"20:9", 2400, 1080}, {"21:9", 2520, 1080}, {"32:9", 3200, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        ScreenView v = ScreenView::fit(c.outW, c.outH);
        // Done before anything is placed: drawing and picking both read the world's screen size to
        // find where its centre is.
        world.setScreenSize(v.width, v.height);
        float halfW = v.width / 2.f, halfH = v.height / 2.f;
        // A button in the top-right corner of the screen, one at the centre.
        GameObject* corner = make("Corner", nullptr, {halfW - 50, halfH - 50, 0});
        auto* tex = corner->AddComponent<UITexture>();
        tex->mainTexture.name = "pic";
        tex->width = tex->height = 60;
        corner->AddComponent<BoxCollider>()->size = {60, 60, 1};
        GameObject* centre = make("Centre");
        centre->AddComponent<BoxCollider>()->size = {60, 60, 1};
        FakeRenderer r;
        renderUi(world, r, {});
        // The centre object has a collider but no widget, so the corner's picture is the single
        // thing drawn.
        ASSERT_EQ(r.calls.size(), 1u);
        EXPECT_FLOAT_EQ(r.calls[0].q.cx, v.width - 50.f);
        EXPECT_FLOAT_EQ(r.calls[0].q.cy, 50);
        Vec2 shown = v.toOutput({r.calls[0].q.cx, r.calls[0].q.cy});
        EXPECT_EQ(input.pick(v.toVirtual(shown)), corner);
        EXPECT_EQ(input.pick(v.toVirtual({c.outW / 2.f, c.outH / 2.f})), centre);
        // The box is 60 wide and reaches 30 from its middle, so 40 to the left is just outside.
        // The step is in virtual pixels and has to be multiplied by the scale, as the point is
        // given in output pixels.
        EXPECT_EQ(input.pick(v.toVirtual({shown.x - 40 * v.scale, shown.y})), nullptr);
        world.Destroy(corner);
        world.Destroy(centre);
        world.step(0);
    }
    world.setScreenSize(kDesignWidth, kDesignHeight);
}

struct GestureCase {
    const char* name;
    std::vector<InputEvent> events;
    std::vector<std::string> journal;
};
using K = InputEvent::Kind;
// The wobble goes (5, 3), less than 6 pixels, and stays a tap, while 20 pixels make a drag. The
// first drag call reports the distance from the press: 5 and then 15 more come out as one
// "drag(20,0)", so the object does not lag behind the finger. The lift gives no drag call of its
// own, even when it happens somewhere else.
const std::vector<GestureCase> kGestures = {
    {"tap", {{K::PointerDown, kCentre}, {K::PointerUp, kCentre}}, {"B.press1", "B.press0", "B.click"}},
    {"a wobble under the threshold is still a tap",
     {{K::PointerDown, kCentre}, {K::PointerMove, {645, 363}}, {K::PointerUp, {645, 363}}},
     {"B.press1", "B.press0", "B.click"}},
    {"a drag is no click; the first drag carries the whole way from the press",
     {{K::PointerDown, kCentre}, {K::PointerMove, {660, 360}}, {K::PointerMove, {670, 350}}, {K::PointerUp, {670, 350}}},
     {"B.press1", "B.drag(20,0)", "B.drag(10,10)", "B.press0"}},
    {"movement under the threshold is not lost when the drag starts",
     {{K::PointerDown, kCentre}, {K::PointerMove, {645, 360}}, {K::PointerMove, {660, 360}}, {K::PointerUp, kCentre}},
     {"B.press1", "B.drag(20,0)", "B.press0"}},
    {"released off the object: release without click",
     {{K::PointerDown, kCentre}, {K::PointerUp, {1000, 100}}},
     {"B.press1", "B.press0"}},
    {"released over another object: only the pressed one hears of it",
     {{K::PointerDown, kCentre}, {K::PointerUp, {640 + 300, 360}}},
     {"B.press1", "B.press0"}},
    {"pressed on nothing", {{K::PointerDown, {1000, 100}}, {K::PointerUp, kCentre}}, {}},
};

TEST_F(UiTest, PressAndReleasePairOnOneObjectAndClickIsToldFromDrag) {
    target("B");
    // Its centre is at x 940 on the screen, where the finger lifts in the case that ends over
    // another object.
    target("Other", nullptr, {300, 0, 0});
    for (const GestureCase& g : kGestures) {
        SCOPED_TRACE(g.name);
        Probe::journal().clear();
        input.handle(g.events);
        EXPECT_EQ(Probe::journal(), g.journal);
        // Whatever the gesture, nothing stays held, so one case cannot leak a press into the next.
        EXPECT_EQ(input.pressed(), nullptr);
    }
}

// What happens to the held object while the finger is down, and whether a frame ends before the
// finger moves on and lifts.
struct PressLostCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get what
    // they need as arguments.
    void (*act)(World& w, GameObject& held, GameObject& parent);
    bool frame;
    std::vector<std::string> journal;
};
const std::vector<std::string> kLost{"B.press1", "B.press0"};
// The object carries two TouchProbes, one of them switched off. The switched-off one hears no
// press but is still told of the destruction, hence "B.destroy" twice. The release must come
// before these lines, while the object can still be called. In the last row nothing is let go, so
// the later move of (60, 40) down the screen is still reported, and having been dragged it ends
// without a click.
const PressLostCase kPressLost[] = {
    {"switched off: let go at the end of the frame, no click",
     [](World&, GameObject& b, GameObject&) { b.SetActive(false); }, true, kLost},
    {"its parent switched off", [](World&, GameObject&, GameObject& p) { p.SetActive(false); }, true, kLost},
    {"switched off by the last input's handler: let go before the next event",
     [](World&, GameObject& b, GameObject&) { b.SetActive(false); }, false, kLost},
    {"destroyed: let go before its destroy call-back",
     [](World& w, GameObject& b, GameObject&) { w.Destroy(&b); },
     true,
     {"B.press1", "B.press0", "B.destroy", "B.destroy"}},
    {"its parent destroyed",
     [](World& w, GameObject&, GameObject& p) { w.Destroy(&p); },
     true,
     {"B.press1", "B.press0", "B.destroy", "B.destroy"}},
    {"switched off and on again within the frame: still held",
     [](World&, GameObject& b, GameObject&) {
         b.SetActive(false);
         b.SetActive(true);
     },
     true,
     {"B.press1", "B.drag(60,-40)", "B.press0"}},
};

TEST_F(UiTest, AHeldObjectSwitchedOffOrDestroyedIsLetGoOnceWithoutAClick) {
    for (const PressLostCase& c : kPressLost) {
        SCOPED_TRACE(c.name);
        GameObject* parent = make("P");
        // Kept because one of the cases destroys the parent, after which the pointer may not be
        // used. The id can still be looked up for the cleaning up at the end.
        const ObjectId parentId = parent->id();
        GameObject* b = target("B", parent);
        // A switched-off component hears of neither press nor release.
        b->AddComponent<TouchProbe>()->setEnabled(false);
        world.step(0.01);
        Probe::journal().clear();
        down(kCentre);
        c.act(world, *b, *parent);
        if (c.frame) world.step(0.01);
        // Far enough to count as a drag, so an object that was wrongly still held would leave a
        // drag line. The lift after it would likewise show a second release.
        move({700, 400});
        up(kCentre);
        world.step(0.01);
        EXPECT_EQ(Probe::journal(), c.journal);
        EXPECT_EQ(input.pressed(), nullptr);
        world.Destroy(world.lookup(parentId));
        world.step(0.01);
    }
}

TEST_F(UiTest, AButtonHiddenWhileHeldComesBackAtRestAndClicksOnlyOnANewTap) {
    GameObject* listener = make("Listener");
    listener->AddComponent<Probe>();
    GameObject* o = make("Button");
    o->AddComponent<BoxCollider>();
    auto* b = o->AddComponent<UIButton>();
    b->pressedScale = 0.5f;
    b->onClick = {{listener, "Ping", {}}};
    world.step(0.01);
    // The press shrinks the button at once, with no frame in between. Hiding it must undo this
    // through the release it gets at the end of the frame, because the real lift comes later and
    // no longer belongs to it.
    down(kCentre);
    EXPECT_FLOAT_EQ(o->localScale.x, 0.5f);
    o->SetActive(false);
    world.step(0.01);
    o->SetActive(true);
    up(kCentre);
    EXPECT_FLOAT_EQ(o->localScale.x, 1);
    EXPECT_TRUE(only("Ping").empty());
    // Shows that the interrupted press left nothing behind: the next full tap gives exactly one
    // click.
    down(kCentre);
    up(kCentre);
    EXPECT_EQ(only("Ping").size(), 1u);
}

TEST_F(UiTest, WorldInputHandlerDeliversDuringTheFrame) {
    target("B");
    // Pushed events are queued and passed on inside the next step, so the journal stays empty
    // until then. This is the route of a running game, while the other tests call the input
    // directly.
    world.inputHandler = [this](const std::vector<InputEvent>& e) { input.handle(e); };
    world.pushInput({K::PointerDown, kCentre});
    world.pushInput({K::PointerUp, kCentre});
    world.step(1.0 / 60);
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"B.press1", "B.press0", "B.click"}));
}

// ---------------------------------------------------------------- buttons

TEST_F(UiTest, ButtonSwapsSpritesScalesAndClicksOnlyWhileEnabled) {
    GameObject* listener = make("Listener");
    listener->AddComponent<Probe>();
    GameObject* o = make("Button");
    o->AddComponent<BoxCollider>();
    auto* sprite = o->AddComponent<UISprite>();
    auto* b = o->AddComponent<UIButton>();
    b->normalSprite = "n";
    b->pressedSprite = "p";
    b->disabledSprite = "d";
    b->pressedScale = 0.5f;
    b->onClick = {{listener, "Ping", {}}};
    // The button puts its normal sprite on once the world has run, so a frame is needed before the
    // first check.
    world.step(0.01);
    EXPECT_EQ(sprite->spriteName, "n");

    down(kCentre);
    EXPECT_EQ(sprite->spriteName, "p");
    expectNear(o->localScale, {0.5f, 0.5f, 0.5f});
    up(kCentre);
    EXPECT_EQ(sprite->spriteName, "n");
    expectNear(o->localScale, {1, 1, 1});
    EXPECT_EQ(only("Ping").size(), 1u);

    // This is the button's own switch, which also changes its look: it shows the disabled sprite,
    // and a press changes neither sprite nor scale. Switching it on again brings the normal sprite
    // back at once. setEnabled further down is the component's general switch instead.
    b->setIsEnabled(false);
    EXPECT_EQ(sprite->spriteName, "d");
    down(kCentre);
    up(kCentre);
    EXPECT_EQ(sprite->spriteName, "d");
    expectNear(o->localScale, {1, 1, 1});
    EXPECT_EQ(only("Ping").size(), 1u);

    b->setIsEnabled(true);
    EXPECT_EQ(sprite->spriteName, "n");
    b->setEnabled(false);  // the component switched off: no click either
    down(kCentre);
    up(kCentre);
    EXPECT_EQ(only("Ping").size(), 1u);
}

TEST_F(UiTest, EventTriggerFiresItsLists) {
    GameObject* l = make("L");
    l->AddComponent<Probe>();
    GameObject* o = make("T");
    o->AddComponent<BoxCollider>();
    auto* t = o->AddComponent<UIEventTrigger>();
    // Two method names are shared between four lists, so the order in the journal has to be read
    // with care. The drag gives Ping for the press, Ping once for the start of the drag despite
    // two moves, and Tick for the release. The tap gives Ping for the press, then Tick for the
    // release and Tick for the click.
    t->onPress = {{l, "Ping", {}}};
    t->onRelease = {{l, "Tick", {}}};
    t->onDragStart = {{l, "Ping", {}}};
    t->onClick = {{l, "Tick", {}}};
    Probe::journal().clear();
    down(kCentre);
    move({700, 360});
    move({720, 360});
    up({720, 360});
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"L.Ping", "L.Ping", "L.Tick"}));
    Probe::journal().clear();
    down(kCentre);
    up(kCentre);
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"L.Ping", "L.Tick", "L.Tick"}));
}

// ---------------------------------------------------------------- dragging

struct DragCase {
    const char* name;
    bool enabled;
    Vec2 pointerTo;  // screen; the press is 20 right and 10 above the object's centre
    Vec3 expected;  // world
};
// The first target (1000, 500) is (360, -140) in the world; less the grab offset of (20, 10) the
// object lands at (340, -150). In the last row the finger goes far off the screen, and the
// object's centre is held at its top right corner, (640, 360).
const DragCase kDrags[] = {
    {"follows keeping the grab offset", true, {1000, 500}, {340, -150, 0}},
    {"disabled: stays", false, {1000, 500}, {100, 50, 0}},
    {"kept on the screen", true, {3000, -900}, {640, 360, 0}},
};

TEST_F(UiTest, DragMovesTheObjectOnlyWhileEnabled) {
    for (const DragCase& c : kDrags) {
        SCOPED_TRACE(c.name);
        // The shifted parent makes local and world position differ, so a drag that mixed the two
        // up would end 50 away.
        GameObject* parent = make("Parent", nullptr, {-50, 0, 0});
        GameObject* o = make("Tool", parent, {150, 50, 0});  // world (100, 50)
        o->AddComponent<BoxCollider>();
        auto* d = o->AddComponent<UIDragObject>();
        d->setEnabled(c.enabled);
        world.step(0.01);
        Vec2 grab = worldToScreen(world, {120, 60});
        down(grab);
        EXPECT_EQ(d->dragging(), c.enabled);
        // Several moves, with frames between, ending at the target point.
        for (int i = 1; i <= 4; ++i) {
            // Goes along the line in quarters, the last one landing exactly on the target. With
            // frames run in between, an offset lost or counted twice on a single move would add up
            // and show.
            move(grab + (c.pointerTo - grab) * (i / 4.f));
            world.step(1.0 / 60);
        }
        up(c.pointerTo);
        expectNear(o->position(), c.expected);
        world.Destroy(parent);
        world.step(0);
    }
}

TEST_F(UiTest, MomentumKeepsGlidingAfterReleaseAndDiesDown) {
    GameObject* o = make("Tool");
    o->AddComponent<BoxCollider>();
    auto* d = o->AddComponent<UIDragObject>();
    d->dragEffect = UIDragObject::DragEffect::Momentum;
    down(kCentre);
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of 10 pixels, one per frame, give the object an even speed to keep when it is
        // let go. The finger lifts where it last was, so the lift itself moves nothing and the
        // object is at exactly 100.
        move({640.f + 10 * i, 360});
        world.step(1.0 / 60);
    }
    up({740, 360});
    float released = o->position().x;
    EXPECT_FLOAT_EQ(released, 100);
    world.runFrames(5);
    float gliding = o->position().x;
    EXPECT_GT(gliding, released);
    world.runFrames(120);
    float rest = o->position().x;
    world.runFrames(10);
    // After the long wait the position must not change at all. A glide that merely got slower and
    // slower would fail here.
    EXPECT_FLOAT_EQ(o->position().x, rest);
    EXPECT_GT(rest, gliding);
}

// ---------------------------------------------------------------- particles

TEST_F(UiTest, ParticlesSpawnOnlyWhileEmittingAndDieAfterTheirLifetime) {
    auto* p = make("Fx", nullptr, {10, 20, 0})->AddComponent<ParticleEmitter>();
    p->rate = 20;
    p->lifetime = 1;
    // Emitting is off unless asked for, so a full second at a rate of 20 must still leave no
    // particles.
    quarters(4);
    EXPECT_EQ(p->particleCount(), 0u);
    p->emit = true;
    // Half a second at 20 per second makes 10. When emitting stops they are up to half a second
    // old: 0.75 s later the youngest are still within their 1 s, and another half second on they
    // have all outlived it.
    quarters(2);
    EXPECT_EQ(p->particleCount(), 10u);
    p->emit = false;
    quarters(3);
    EXPECT_GT(p->particleCount(), 0u);
    quarters(2);
    EXPECT_EQ(p->particleCount(), 0u);
    p->maxParticles = 7;
    // The upper limit holds for a burst as well: of the 10 asked for, 7 are made and the rest are
    // dropped. Being the same age, they disappear together after 1 s.
    p->Burst(10);
    EXPECT_EQ(p->particleCount(), 7u);
    quarters(4);
    EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(UiTest, ParticleVelocityIsScaledFromEngineUnits) {
    FakeRenderer r;
    auto* p = make("Fx", nullptr, {10, 20, 0})->AddComponent<ParticleEmitter>();
    p->speed = 0;
    p->velocity = {0.5f, 0, 0};
    p->Burst(1);
    quarters(1);
    renderUi(world, r, {});
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].kind, "rect");  // no picture
    // A velocity of 0.5 is 150 pixels per second, so one unit stands for 300. In a quarter of a
    // second the particle has gone 37.5 to the right of the emitter at x 650. Speed is 0, so
    // nothing else moves it.
    EXPECT_FLOAT_EQ(r.calls[0].q.cx, 640 + 10 + 150 * 0.25f);
    EXPECT_FLOAT_EQ(r.calls[0].q.cy, 360 - 20);
}

// A burst placed where something happened: the particles start there, the emitter's object (and
// what it carries) stays put, and the place holds until cleared.
TEST_F(UiTest, ParticlesStartAtTheOriginGivenWithoutMovingTheEmitter) {
    FakeRenderer r;
    GameObject* o = make("Fx", nullptr, {10, 20, 0});
    auto* p = o->AddComponent<ParticleEmitter>();
    p->speed = 0;
    auto drawnAt = [&] {
        r.calls.clear();
        renderUi(world, r, {});
        std::vector<std::pair<float, float>> at;
        for (auto& c : r.calls) at.emplace_back(c.q.cx, c.q.cy);
        return at;
    };
    // The world point (-200, 100) is (440, 260) on the screen. The burst gives one particle and a
    // rate of 4 over a quarter of a second gives another, and with no speed both stay right where
    // they started.
    p->setOrigin({-200, 100, 0});
    p->Burst(1);
    EXPECT_EQ(o->position(), (Vec3{10, 20, 0}));
    p->emit = true;
    p->rate = 4;
    quarters(1);
    p->emit = false;
    using At = std::vector<std::pair<float, float>>;
    EXPECT_EQ(drawnAt(), (At{{640 - 200, 360 - 100}, {640 - 200, 360 - 100}}));
    quarters(4);
    p->Burst(1);
    EXPECT_EQ(drawnAt(), (At{{640 - 200, 360 - 100}}));
    // Affects new particles alone: the one already out keeps the place it was born at, while the
    // next starts at the emitter itself, (650, 340).
    p->clearOrigin();
    p->Burst(1);
    EXPECT_EQ(drawnAt(), (At{{640 - 200, 360 - 100}, {640 + 10, 360 - 20}}));
}

// ---------------------------------------------------------------- wrap-around list

struct WrapCase {
    const char* name;
    bool wrap;
    // Applied one after the other once the list has been laid out; xs then holds where the five
    // children must stand, in child order.
    std::vector<float> scrolls;
    std::vector<float> xs;
};
// Five children 100 apart; the view reaches 200 each way, so they wrap at half the list, 250.
const std::vector<WrapCase> kWraps = {
    {"laid out at start", false, {}, {0, 100, 200, 300, 400}},
    {"scrolls without wrapping", false, {60}, {60, 160, 260, 360, 460}},
    {"wrapping centres the ring", true, {}, {0, 100, 200, -200, -100}},
    {"a child past the end comes back at the start", true, {60}, {60, 160, -240, -140, -40}},
    {"and the other way", true, {-120}, {-120, -20, 80, 180, -220}},
    {"a whole turn in one go", true, {1000}, {0, 100, 200, -200, -100}},
};

// The ring of five is 500 long, so a child past 250 comes back 500 earlier: 300 becomes -200, and
// with a scroll of 60 the one at 200 goes to 260 and on to -240. A scroll of 1000 is two whole
// rings at once, so wrapping has to cope with more than one length in a single call and end where
// it began.
TEST_F(UiTest, WrapContentWrapsChildrenPastTheEnd) {
    for (const WrapCase& c : kWraps) {
        SCOPED_TRACE(c.name);
        GameObject* list = make("List");
        auto* w = list->AddComponent<UIWrapContent>();
        w->itemSize = 100;
        w->viewExtent = 200;
        for (int i = 0; i < 5; ++i) make(std::to_string(i), list);
        // The children are made at the same spot and get their places in the list on this first
        // frame. Scrolling has to come after it.
        world.step(0.01);
        if (c.wrap) w->WrapContent();
        for (float s : c.scrolls) w->Scroll(s);
        for (std::size_t i = 0; i < c.xs.size(); ++i) EXPECT_FLOAT_EQ(list->child(i)->localPosition.x, c.xs[i]) << i;
        world.Destroy(list);
        world.step(0);
    }
}

TEST_F(UiTest, DragScrollViewScrollsItsListAlongTheAxis) {
    GameObject* list = make("List");
    auto* w = list->AddComponent<UIWrapContent>();
    w->horizontal = false;
    w->itemSize = 100;
    GameObject* entry = make("0", list);
    make("1", list);
    entry->AddComponent<BoxCollider>();
    // The entry is what the finger touches, and it passes the drag on to the list named here,
    // which then moves its children together.
    entry->AddComponent<UIDragScrollView>()->scrollView = list;
    world.step(0.01);
    EXPECT_FLOAT_EQ(list->child(1)->localPosition.y, -100);  // vertical lists run down
    down(kCentre);
    // Just the part along the list's axis counts: up on the screen is up in the world, so 30 are
    // added to y, and the 10 across are dropped. The second child goes along from -100 to -70.
    move({650, 330});  // 30 up, 10 across
    up({650, 330});
    EXPECT_FLOAT_EQ(entry->localPosition.y, 30);
    EXPECT_FLOAT_EQ(entry->localPosition.x, 0);
    EXPECT_FLOAT_EQ(list->child(1)->localPosition.y, -70);
}

// ---------------------------------------------------------------- audio

TEST_F(UiTest, AudioSourcePlaysMutesAndTracksStateWithOrWithoutBackend) {
    // Without a sound backend the source still keeps its own playing state, and the listener's
    // volume is remembered, so game code that asks for them works in a silent world.
    auto* bare = make("Bare")->AddComponent<AudioSource>();
    bare->clip.name = "music";
    bare->Play();
    EXPECT_TRUE(bare->isPlaying());
    bare->Stop();
    EXPECT_FALSE(bare->isPlaying());
    AudioListener::setVolume(world, 0);
    EXPECT_EQ(AudioListener::volume(world), 0);
    AudioListener::setVolume(world, 1);

    RecordingAudio audio;
    world.services.audio = &audio;
    auto* s = make("Music")->AddComponent<AudioSource>();
    s->clip.name = "music";
    s->loop = true;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->setMute(true);
    EXPECT_TRUE(audio.audible().empty());
    s->PlayOneShot({"pop"});
    // The music must be heard again although no new start is recorded: muting silences the running
    // voice and does not stop it. So three events in all, the loop, the pop sent at volume 0 while
    // muted, and the pop at half volume.
    s->setMute(false);
    EXPECT_EQ(audio.audible(), (std::vector<std::string>{"music"}));
    s->PlayOneShot({"pop"}, 0.5f);
    ASSERT_EQ(audio.events.size(), 3u);
    EXPECT_EQ(audio.events[0].what, "loop");
    EXPECT_EQ(audio.events[1].volume, 0);  // the muted one-shot
    EXPECT_EQ(audio.events[2].volume, 0.5f);
    s->gameObject().SetActive(false);  // a source switched off falls silent
    EXPECT_FALSE(s->isPlaying());
    AudioListener::setVolume(world, 0.25f);
    EXPECT_EQ(audio.listenerVolume(), 0.25f);
    // The recorder is about to go out of scope while the world lives on, so the world must not
    // keep pointing at it.
    world.services.audio = nullptr;
}

// An anchored object keeps its offset from its edge of the screen: at the design size it stays
// where the scene puts it, at any other it moves with its edge, also after a resize, while it was
// switched off, and under a scaled parent; moves made meanwhile by others are kept.
TEST_F(UiTest, AnAnchorKeepsItsObjectByItsEdgeOfTheScreen) {
    using E = Anchor::Edge;
    // An edge moves by half of what the screen gained, since the world's origin stays in the
    // middle. At 1680 wide the right edge is 200 further out and x goes from 500 to 700; at 960
    // high the top is 120 higher and y goes from 300 to 420. Left and bottom move the other way,
    // and an edge with no side on an axis leaves that axis alone.
    struct Case {
        E edge;
        int w, h;
        Vec2 want;  // from (500, 300)
    } cases[] = {
        {E::TopRight, 1280, 720, {500, 300}},    {E::TopRight, 1680, 720, {700, 300}},
        {E::TopRight, 1280, 960, {500, 420}},    {E::BottomLeft, 1680, 720, {300, 300}},
        {E::BottomLeft, 1280, 960, {500, 180}},  {E::Top, 1680, 720, {500, 300}},
        {E::Top, 1280, 960, {500, 420}},         {E::Right, 1600, 720, {660, 300}},
        {E::Right, 1280, 960, {500, 300}},       {E::Center, 1680, 960, {500, 300}},
        {E::BottomRight, 1680, 960, {700, 180}}, {E::Left, 1600, 720, {340, 300}},
        {E::TopLeft, 1280, 800, {500, 340}},     {E::Bottom, 1280, 800, {500, 260}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.edge)) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
        world.setScreenSize(c.w, c.h);
        GameObject* o = make("Anchored", nullptr, {500, 300, 0});
        o->AddComponent<Anchor>()->edge = c.edge;
        // A frame of no time is enough, because the anchor follows the screen's size and not the
        // clock.
        world.step(0);
        EXPECT_FLOAT_EQ(o->localPosition.x, c.want.x);
        EXPECT_FLOAT_EQ(o->localPosition.y, c.want.y);
        // Back at the design size it is where the scene put it.
        world.setScreenSize(kDesignWidth, kDesignHeight);
        world.step(0);
        EXPECT_FLOAT_EQ(o->localPosition.x, 500);
        EXPECT_FLOAT_EQ(o->localPosition.y, 300);
        world.Destroy(o);
        world.step(0);
    }

    // Under a parent scaled by 2 the shift is halved in the parent's units; a move by someone else
    // stays; a resize while switched off is taken when it comes back on.
    GameObject* parent = make("Parent");
    parent->localScale = {2, 2, 1};
    GameObject* o = make("Gear", parent, {250, 150, 0});
    o->AddComponent<Anchor>()->edge = E::TopRight;
    world.step(0);
    // The shift is (200, 120) in the world, so (100, 60) in the parent's units: (250, 150) becomes
    // (350, 210).
    world.setScreenSize(1680, 960);
    world.step(0);
    EXPECT_FLOAT_EQ(o->localPosition.x, 350);
    EXPECT_FLOAT_EQ(o->localPosition.y, 210);
    o->localPosition.x -= 10;
    o->SetActive(false);
    // The width is back to the design size but the height is not. While the object is off its x
    // stays at 340; once it is on again it loses the 100 for the width and keeps the -10 someone
    // else made, which gives 240. An anchor that wrote a stored position instead of a difference
    // would wipe that move out.
    world.setScreenSize(1280, 960);
    world.step(0);
    EXPECT_FLOAT_EQ(o->localPosition.x, 340);
    o->SetActive(true);
    world.step(0);
    EXPECT_FLOAT_EQ(o->localPosition.x, 240);
    EXPECT_FLOAT_EQ(o->localPosition.y, 210);
    world.setScreenSize(kDesignWidth, kDesignHeight);
    world.step(0);
    EXPECT_FLOAT_EQ(o->localPosition.x, 240);
    EXPECT_FLOAT_EQ(o->localPosition.y, 150);
}

TEST_F(UiTest, SceneFilesAnchorByEdgeName) {
    // Set before the scene is loaded. The home object is then already at -565 - 200 = -765 with no
    // frame run, so the anchor must take effect while loading and not be seen jumping afterwards.
    world.setScreenSize(1680, 720);
    SceneLoader loader(world);
    ASSERT_TRUE(loader.loadSceneText(R"({"objects": [{"name": "Home", "position": [-565, 285],
        "components": [{"type": "Anchor", "edge": "TopLeft"}]}]})",
                                     "anchor.json"))
        << loader.error();
    GameObject* home = world.find("/Home");
    ASSERT_NE(home, nullptr);
    EXPECT_FLOAT_EQ(home->localPosition.x, -765);
    EXPECT_FLOAT_EQ(home->localPosition.y, 285);
    SceneLoader bad(world);
    EXPECT_FALSE(bad.loadSceneText(
        R"({"objects": [{"name": "X", "components": [{"type": "Anchor", "edge": "Corner"}]}]})", "bad.json"));
    // The message has to name the component and the field, so that whoever wrote the scene finds
    // the wrong word.
    EXPECT_NE(bad.error().find("Anchor.edge"), std::string::npos) << bad.error();
    world.setScreenSize(kDesignWidth, kDesignHeight);
}

// What is played with grows into a taller screen's room in proportion to its extra height and is
// back as the scene put it at 16:9; wider screens leave it; its parent's scale halves the shift in
// the parent's units; a move made meanwhile by someone else stays.
TEST_F(UiTest, ARoomFitGrowsItsObjectIntoATallerScreen) {
    // The growth is the extra height over 240, the extra at 4:3. 900 is 180 more, so 0.75 of the
    // way: scale 1 + 0.5 x 0.75 = 1.375 and y 40 - 45 = -5. 800 gives a third of each. A screen
    // that is merely wider gains no height and so changes nothing.
    struct Case {
        int w, h;
        float scale;
        Vec2 at;  // from (100, 40), growing to 1.5 and moving by (0, -60) at 4:3
    } cases[] = {
        {1280, 960, 1.5f, {100, -20}},  {1280, 800, 1 + 0.5f / 3, {100, 20}},
        {1280, 900, 1.375f, {100, -5}}, {1680, 720, 1, {100, 40}},
        {1600, 720, 1, {100, 40}},
    };
    GameObject* parent = make("Parent");
    GameObject* o = make("Fixture", parent, {100, 40, 0});
    // The object has a scale of its own, which the growth multiplies rather than replaces: 2
    // becomes 3 at 4:3.
    o->localScale = {2, 2, 1};
    auto* fit = o->AddComponent<RoomFit>();
    fit->tallScale = 1.5f;
    fit->tallShift = {0, -60, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        world.setScreenSize(c.w, c.h);
        world.step(0);
        EXPECT_FLOAT_EQ(o->localScale.x, 2 * c.scale);
        EXPECT_FLOAT_EQ(o->localScale.y, 2 * c.scale);
        EXPECT_FLOAT_EQ(o->localPosition.x, c.at.x);
        EXPECT_FLOAT_EQ(o->localPosition.y, c.at.y);
        // Going back to the design size after each case shows that the fit takes off exactly what
        // it put on, so repeated resizes do not add up.
        world.setScreenSize(kDesignWidth, kDesignHeight);
        world.step(0);
        EXPECT_FLOAT_EQ(o->localScale.x, 2);
        EXPECT_FLOAT_EQ(o->localPosition.y, 40);
    }
    // Under a parent of scale 2 the shift of -60 is -30 in local units, so y is 40 - 30 = 10. The
    // growth is a ratio and is not halved, and x stays at the 80 set from outside.
    parent->localScale = {2, 2, 1};
    o->localPosition.x = 80;
    world.setScreenSize(1280, 960);
    world.step(0);
    EXPECT_FLOAT_EQ(o->localPosition.x, 80);
    EXPECT_FLOAT_EQ(o->localPosition.y, 10);
    EXPECT_FLOAT_EQ(o->localScale.x, 3);
    world.setScreenSize(kDesignWidth, kDesignHeight);
}

// The parts a highlight switches are the ones the scene names: a second pulse on the object and a
// child that happens to be called "Glow" are left alone, and a part left out is simply skipped.
TEST_F(UiTest, AHighlightSwitchesTheNamedPulseTargetAndGlowTogether) {
    SceneLoader loader(world);
    ASSERT_TRUE(loader.loadSceneText(R"({"objects": [
      {"name": "Entry", "components": [
         {"type": "TweenScale", "enabled": false, "from": [5, 5, 1], "to": [9, 9, 1], "style": "PingPong"},
         {"type": "TweenScale", "enabled": false, "from": [1, 1, 1], "to": [2, 2, 1], "duration": 1, "style": "PingPong"},
         {"type": "BoxCollider", "enabled": false},
         {"type": "UIHighlight", "pulse": "Entry/Ring", "target": "Entry", "glow": "Entry/Ring"}],
       "children": [{"name": "Ring", "active": false, "components": [
                       {"type": "TweenScale", "enabled": false, "from": [1, 1, 1], "to": [2, 2, 1], "duration": 1, "style": "PingPong"}]},
                    {"name": "Glow", "active": false}]},
      {"name": "Bare", "components": [{"type": "UIHighlight"}]}]})",
                                     "highlight.json"))
        << loader.error();
    // The first TweenScale found on the entry would blow it up to between 5 and 9 if a highlight
    // took whatever pulse it came across. The named one sits on the ring, which is also the glow
    // and starts inactive, so lighting has to switch on both the object and its tween for it to
    // move.
    GameObject* entry = world.find("/Entry");
    GameObject* ring = world.find("/Entry/Ring");
    auto* h = entry->GetComponent<UIHighlight>();
    auto* pulse = ring->GetComponent<TweenScale>();
    auto* other = entry->GetComponent<TweenScale>();
    auto* target = entry->GetComponent<BoxCollider>();
    world.step(0);

    h->SetLit(true);
    EXPECT_TRUE(pulse->enabled());
    EXPECT_TRUE(target->enabled());
    EXPECT_TRUE(ring->activeSelf());
    quarters(2);
    expectNear(ring->localScale, {1.5f, 1.5f, 1});
    // The pulse was half-way at 1.5 and must be exactly at its start again, so that the ring does
    // not come back swollen the next time.
    h->SetLit(false);
    EXPECT_FALSE(pulse->enabled());
    EXPECT_EQ(ring->localScale, (Vec3{1, 1, 1}));
    EXPECT_FALSE(target->enabled());
    EXPECT_FALSE(ring->activeSelf());
    h->SetLit(true);
    // Puts away the glow object alone. The pulse sits on that same object and still reports
    // enabled, because its own switch is separate from whether the object is active.
    h->HideGlow();
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_TRUE(pulse->enabled());
    EXPECT_TRUE(target->enabled());

    EXPECT_FALSE(other->enabled());
    EXPECT_FALSE(world.find("/Entry/Glow")->activeSelf());
    auto* bare = world.find("/Bare")->GetComponent<UIHighlight>();
    // This highlight names no parts at all, so the three calls have nothing to switch and simply
    // must not fail.
    bare->SetLit(true);
    bare->SetLit(false);
    bare->HideGlow();
}

// Scene files give a component's type as one of these strings, so a class that is renamed or no
// longer registered breaks the scenes that use it, which the compiler cannot notice.
TEST(UiRegistry, EveryToolkitClassIsKnownByName) {
    for (const char* n :
         {"UIWidget",       "UITexture",    "UISprite",        "UILabel",       "UIProgressBar", "UIButton",
          "UIEventTrigger", "UITweener",    "TweenPosition",   "TweenRotation", "TweenScale",    "TweenAlpha",
          "TweenWiggle",    "UIDragObject", "ParticleEmitter", "AudioSource",   "UIWrapContent", "UIDragScrollView",
          "Anchor",         "RoomFit",      "UIHighlight"})
        EXPECT_NE(Registry::find(n), nullptr) << n;
}

TEST_F(UiTest, SceneFilesSetToolkitFieldsByName) {
    SceneLoader loader(world);
    const char* scene = R"({"objects": [
      {"name": "Gear", "components": [
        {"type": "UITexture", "mainTexture": "gear", "depth": 3, "alpha": 0.5, "keepAspectRatio": "BasedOnWidth"},
        {"type": "TweenPosition", "enabled": false, "from": [0, 0], "to": [10, 0], "duration": 0.5,
         "style": "PingPong", "method": "EaseInOut", "worldSpace": true, "ignoreTimeScale": true,
         "onFinished": [{"target": "/Gear", "method": "PlayReverse"}]},
        {"type": "UIDragObject", "dragEffect": "MomentumAndSpring"},
        {"type": "UIProgressBar", "value": 2}]}]})";
    ASSERT_TRUE(loader.loadSceneText(scene, "ui.json")) << loader.error();
    GameObject* gear = world.find("/Gear");
    ASSERT_NE(gear, nullptr);
    auto* tex = gear->GetComponent<UITexture>();
    EXPECT_EQ(tex->mainTexture.name, "gear");
    EXPECT_EQ(tex->depth, 3);
    EXPECT_FLOAT_EQ(tex->alpha(), 0.5f);
    auto* tw = gear->GetComponent<TweenPosition>();
    EXPECT_FALSE(tw->enabled());
    EXPECT_EQ(tw->style, UITweener::Style::PingPong);
    EXPECT_EQ(tw->method, UITweener::Method::EaseInOut);
    EXPECT_TRUE(tw->worldSpace);
    EXPECT_EQ(gear->GetComponent<UIDragObject>()->dragEffect, UIDragObject::DragEffect::MomentumAndSpring);
    // The file asks for 2. The value goes through the same limit as setValue, so a scene cannot
    // start a bar beyond full.
    EXPECT_FLOAT_EQ(gear->GetComponent<UIProgressBar>()->value(), 1);
    // An unknown method name is reported with false rather than an error. PlayForward is found by
    // name, the way events call it, and really runs: the tween that the scene switched off is on
    // afterwards.
    EXPECT_TRUE(gear->GetComponent<UIProgressBar>()->callMethod("nothing") == false);
    EXPECT_TRUE(tw->callMethod("PlayForward"));
    EXPECT_TRUE(tw->enabled());
}

}  // namespace
