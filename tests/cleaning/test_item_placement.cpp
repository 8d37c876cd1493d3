/*
 * Drives one draggable object through simulated presses, moves and releases, and checks what
 * happens when it enters its place, enters a wrong one, or lands in the bin. room() writes the
 * scene as JSON, with extra tweens chosen by the object's tag, and PlacementTest::build spawns it,
 * so each test calls build before it touches root or thing. The tests then let game time run and
 * read the results from the scene: active flags, texture depths, tween states, recorded sounds and
 * the number of messages the room's root received.
 */
#include "cleaning/emit_shine_particles.hpp"
#include "cleaning/item_placement.hpp"
#include "cleaning/tool_controller.hpp"
#include "cleaning_fixture.hpp"
#include "engine/physics.hpp"
#include "ui/drag.hpp"
#include "ui/particles.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

using namespace scrub;
using scrub::test::CleaningWorld;
using scrub::test::expectNear;

namespace {

// Stands in for the panel: counts the "EnableNextItem" messages that reach it.
class NextItemCounter : public Component {
    SCRUB_COMPONENT(NextItemCounter)
public:
    int calls = 0;
    void EnableNextItem() { ++calls; }
};
// The message is sent by name, so this string must match what the placement code sends; without
// the binding the counter would stay at zero.
void bindNextItemCounter(ClassBuilder<NextItemCounter>& b) {
    b.method("EnableNextItem", &NextItemCounter::EnableNextItem);
}
SCRUB_DEFINE_COMPONENT(NextItemCounter, Component, bindNextItemCounter)

constexpr Vec3 kRest{0, -200, 0};
// The two places are 600 apart and each collider is 100 wide, so the object can't touch both at
// once.
constexpr Vec3 kHome{300, 200, 0};
constexpr Vec3 kOtherHome{-300, 200, 0};

// A room with one offered object tagged `tag` at kRest, its place at kHome and another object's
// place at kOtherHome. `restAt` overrides where the object starts.
std::string room(const std::string& tag, Vec3 restAt = kRest) {
    auto v = [](Vec3 p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
    };
    // Each tag gets the tweens its own motion needs. They are appended after the pulsing
    // TweenScale because references such as "Thing#1" pick a component by its position among those
    // of the same type, counting from zero.
    std::string extra;
    if (tag == "0")
        extra += R"(, {"type": "TweenRotation", "enabled": false, "from": [0, 0, 0], "to": [0, 0, 360], "duration": 0.7})";
    // The first tween is a spare, so "#1" is the lift and "#2" the settle. The settle's 0.4 s
    // delay equals the lift's duration: both can be enabled together and still play one after the
    // other, 0.7 s in all.
    if (tag == "3")
        extra += R"(, {"type": "TweenPosition", "enabled": false, "worldSpace": true},
                     {"type": "TweenPosition", "enabled": false, "from": [1, 2, 4], "to": [300, 240, 0], "duration": 0.4},
                     {"type": "TweenPosition", "enabled": false, "from": [300, 240, 0], "to": [300, 200, 0], "delay": 0.4, "duration": 0.3})";
    // This is the second TweenScale on the object, after the pulse, and so "Thing#1" for intoBin.
    if (tag == "7" || tag == "8")
        extra += R"(, {"type": "TweenScale", "enabled": false, "from": [1, 1, 1], "to": [0.2, 0.2, 1], "duration": 0.7})";
    std::string children = tag == "3"
                               ? R"(, "children": [{"name": "Brush", "components": [{"type": "UITexture", "depth": 5}]}])"
                               : "";
    // Home and Thing carry the same tag, which is what makes them a pair; OtherHome has the fixed
    // tag "5", so room() must not be asked for tag "5".
    return R"({"name": "Room", "components": [{"type": "NextItemCounter"}], "children": [
      {"name": "Home", "tag": ")" +
           tag + R"(", "position": )" + v(kHome) + R"(,
       "components": [{"type": "UITexture", "depth": 2}, {"type": "BoxCollider", "size": [100, 100, 1]}]},
      {"name": "OtherHome", "tag": "5", "position": )" +
           v(kOtherHome) + R"(,
       "components": [{"type": "UITexture", "depth": 2}, {"type": "BoxCollider", "size": [100, 100, 1]}]},
      {"name": "Thing", "tag": ")" +
           tag + R"(", "position": )" + v(restAt) + R"(,
       "components": [{"type": "UITexture", "depth": 6},
                      {"type": "BoxCollider", "size": [100, 100, 1], "isTrigger": false},
                      {"type": "UIDragObject"},
                      {"type": "TweenScale", "from": [1, 1, 1], "to": [1.2, 1.2, 1], "duration": 0.5, "style": "PingPong"})" +
           extra + R"(,
                      {"type": "ToolController", "initial_pos_flag": true},
                      {"type": "ItemPlacement", "gesture": "Hint", "nextButton": "Next", "dustBin": "Bin")" +
           std::string(tag == "3" ? R"(, "toothBrush": "Thing/Brush", "lift": "Thing#1", "settle": "Thing#2")" : "") +
           std::string(tag == "7" || tag == "8" ? R"(, "intoBin": "Thing#1")" : "") + R"(}])" + children + R"(},
      {"name": "Hint", "components": [{"type": "UITexture", "depth": 40}]},
      {"name": "Next", "active": false},
      {"name": "Bin", "components": [{"type": "UITexture", "depth": 3}, {"type": "TweenAlpha", "enabled": false, "from": 1, "to": 0, "duration": 1}]},
      {"name": "Shine", "components": [{"type": "EmitShineParticles"}, {"type": "AudioSource", "clip": "shine"}, {"type": "ParticleEmitter"}]}]})";
}

struct PlacementTest : CleaningWorld {
    GameObject* root = nullptr;
    GameObject* thing = nullptr;
    // Registers the counter class before spawning, since the scene text names it as a component
    // type. Sounds made during the wait are dropped, so later counts start from zero.
    void build(const std::string& tag, Vec3 restAt = kRest) {
        Registry::add(NextItemCounter::staticClass());
        loadServices();
        root = spawn("room", room(tag, restAt));
        ASSERT_NE(root, nullptr);
        thing = root->find("Thing");
        // Let the rest pose be recorded and the glide target set.
        world.runSeconds(1.1);
        audio.events.clear();
    }
    GameObject* obj(const char* path) const { return root->find(path); }
    ItemPlacement& placement() const { return *thing->GetComponent<ItemPlacement>(); }
    int nextRequests() const { return root->GetComponent<NextItemCounter>()->calls; }
    bool shining() const { return obj("Shine")->GetComponent<ParticleEmitter>()->emit; }
    // True if even one of the three is still on. A false result therefore proves that all three
    // are off, while a true one proves just that something is left on.
    bool touchable() const {
        return thing->GetComponent<BoxCollider>()->enabled() || thing->GetComponent<UIDragObject>()->enabled() ||
               thing->GetComponent<ToolController>()->enabled();
    }
};

// Entering the place while held is enough to place the object; the release comes later and must
// change nothing. The request for the next object waits for the motion to end.
TEST_F(PlacementTest, DroppedOnItsPlaceWhileHeldItMovesInThenAsksForTheNextObject) {
    build("1");
    press(thing->position());
    EXPECT_FALSE(obj("Hint")->activeSelf());
    EXPECT_EQ(thing->GetComponent<UITexture>()->depth, 10);
    moveTo(kHome);
    EXPECT_TRUE(placement().isPlaced());
    EXPECT_FALSE(touchable());
    EXPECT_FALSE(obj("Home")->activeSelf());
    EXPECT_EQ(played("place"), 1);
    // The finger lifts over the place: the hint stays hidden.
    release();
    EXPECT_FALSE(obj("Hint")->activeSelf());
    EXPECT_EQ(nextRequests(), 0);
    EXPECT_FALSE(shining());
    world.runSeconds(0.7);
    EXPECT_EQ(nextRequests(), 1);
    EXPECT_TRUE(shining());
    EXPECT_EQ(played("shine", "play"), 1);
    expectNear(thing->position(), kHome, 0.01f);
    EXPECT_TRUE(thing->activeInHierarchy());
    // The long wait shows that the request is not repeated and that the object doesn't glide back
    // to its rest position.
    world.runSeconds(3);
    EXPECT_EQ(nextRequests(), 1);
    expectNear(thing->position(), kHome, 0.01f);
}

TEST_F(PlacementTest, OverAnotherObjectsPlaceNothingHappensAndLetGoItGlidesBack) {
    build("1");
    press(thing->position());
    moveTo(kOtherHome);
    // Several frames of overlap with the finger down give a wrong placement time to show itself
    // before the release.
    world.runFrames(10);
    release();
    EXPECT_FALSE(placement().isPlaced());
    EXPECT_TRUE(obj("OtherHome")->activeSelf());
    EXPECT_TRUE(obj("Hint")->activeSelf());
    EXPECT_EQ(played("place"), 0);
    // The object is 500 away from its rest position. At 60 frames a second, 3 s is 180 frames, and
    // 500 * 0.92^180 is about 0.00015, well inside the tolerance.
    world.runSeconds(3);
    expectNear(thing->position(), kRest, 0.05f);
    EXPECT_EQ(nextRequests(), 0);
    EXPECT_TRUE(touchable());
}

TEST_F(PlacementTest, LetGoWhileAlreadyOverlappingItsPlaceItIsNotPlacedUntilItEntersAgainWhileHeld) {
    // Rests half over its place, so the overlap began before any finger touched it.
    build("1", {kHome.x + 40, kHome.y - 40, 0});
    press(thing->position());
    // The offset shrinks from 40 to 30 on each axis, so the 100-wide colliders overlap throughout
    // and no new entry happens.
    moveTo({kHome.x + 30, kHome.y - 30, 0});
    release();
    world.runSeconds(1);
    EXPECT_FALSE(placement().isPlaced());
    EXPECT_TRUE(obj("Home")->activeSelf());

    press(thing->position());
    // Now 300 away on x, the overlap has ended, so the next move to kHome counts as an entry while
    // held.
    moveTo({0, -200, 0});
    EXPECT_FALSE(placement().isPlaced());
    moveTo(kHome);
    EXPECT_TRUE(placement().isPlaced());
    release();
}

TEST_F(PlacementTest, ATouchWithoutAMoveStopsThePulseForGood) {
    build("1");
    ASSERT_TRUE(thing->GetComponent<TweenScale>()->enabled());
    // With the 1.1 s from build, the pulse is about 0.3 s into its 1 s there-and-back cycle, clear
    // of both moments when the scale is 1.
    world.runSeconds(0.2);
    EXPECT_GT(thing->localScale.x, 1.01f);
    press(thing->position());
    release();
    EXPECT_FALSE(thing->GetComponent<TweenScale>()->enabled());
    // Stopping the pulse must also restore the scale; otherwise the object would stay at whatever
    // size the touch caught it.
    expectNear(thing->localScale, {1, 1, 1});
    EXPECT_TRUE(obj("Hint")->activeSelf());
    world.runSeconds(2);
    expectNear(thing->localScale, {1, 1, 1});
}

TEST_F(PlacementTest, TheDuckTurnsAsItMovesIntoItsPlace) {
    build("0");
    TweenRotation* turn = thing->GetComponent<TweenRotation>();
    press(thing->position());
    moveTo(kHome);
    EXPECT_TRUE(turn->enabled());
    release();
    world.runSeconds(0.3);
    EXPECT_GT(thing->localRotation.z, 10);
    world.runSeconds(0.5);
    // The end value is kept as 360 and not wrapped to 0, so the comparison is with the full turn.
    EXPECT_FLOAT_EQ(thing->localRotation.z, 360);
    // Nothing puts its rest rotation back once it is placed.
    world.runSeconds(1);
    EXPECT_FLOAT_EQ(thing->localRotation.z, 360);
}

TEST_F(PlacementTest, TheCupsToothBrushStaysRaisedFromTheFirstTouchUntilItsPlacementCall) {
    build("3");
    UITexture* brush = obj("Thing/Brush")->GetComponent<UITexture>();
    EXPECT_EQ(brush->depth, 5);
    press(thing->position());
    EXPECT_EQ(brush->depth, 27);
    moveTo({100, -100, 0});
    release();
    EXPECT_EQ(brush->depth, 27);
    world.runSeconds(1);
    EXPECT_EQ(brush->depth, 27);

    // Collects the tweens in component order, the same order by which "Thing#1" and "Thing#2" are
    // counted, so moves[1] is the lift and moves[2] the settle.
    std::vector<TweenPosition*> moves;
    for (auto& c : thing->components())
        if (c->is<TweenPosition>()) moves.push_back(static_cast<TweenPosition*>(c.get()));
    ASSERT_EQ(moves.size(), 3u);
    press(thing->position());
    // In one move, so it enters exactly there.
    moveTo({kHome.x + 10, kHome.y - 10, 0}, 1);
    world.step(1.0 / 60);
    ASSERT_TRUE(placement().isPlaced());
    // The second motion starts from where the cup came in; its depth is kept.
    EXPECT_NEAR(moves[1]->from.x, kHome.x + 10, 0.01f);
    EXPECT_NEAR(moves[1]->from.y, kHome.y - 10, 0.01f);
    EXPECT_FLOAT_EQ(moves[1]->from.z, 4);
    // Both are on at once; the settle's own delay holds it back until the lift is over.
    EXPECT_TRUE(moves[1]->enabled());
    EXPECT_TRUE(moves[2]->enabled());
    release();
    world.runSeconds(1);
    expectNear(thing->position(), kHome, 0.01f);
    EXPECT_EQ(brush->depth, 27);
    // Neither the release nor the finished motion lowers the brush; it takes this message to bring
    // the depth from 27 to 10.
    thing->SendMessage("toothBrushPlacement");
    EXPECT_EQ(brush->depth, 10);
}

struct RubbishCase {
    const char* tag;
    bool lastPiece;
    friend std::ostream& operator<<(std::ostream& os, const RubbishCase& c) { return os << "tag " << c.tag; }
};
struct RubbishTest : PlacementTest, ::testing::WithParamInterface<RubbishCase> {};

// Runs once for a piece with more to follow and once for the last one. The first asks for the next
// object; the last shows the Next button, plays "happy" and fades the bin instead.
TEST_P(RubbishTest, ItDropsIntoTheBinAndIsHiddenThere) {
    const RubbishCase& c = GetParam();
    build(c.tag);
    press(thing->position());
    moveTo(kHome);
    ASSERT_TRUE(placement().isPlaced());
    EXPECT_EQ(played("trash"), 1);
    EXPECT_EQ(played("place"), 0);
    release();
    // Half of the 0.7 s shrink: smaller already, but not yet hidden. The next 0.4 s brings the
    // total to 0.75 s, just past its end.
    world.runSeconds(0.35);
    EXPECT_LT(thing->localScale.x, 0.9f);
    EXPECT_TRUE(thing->activeSelf());
    world.runSeconds(0.4);
    EXPECT_FALSE(thing->activeSelf());
    EXPECT_TRUE(shining());
    EXPECT_EQ(nextRequests(), c.lastPiece ? 0 : 1);
    EXPECT_EQ(obj("Next")->activeSelf(), c.lastPiece);
    EXPECT_EQ(played("happy"), c.lastPiece ? 1 : 0);
    EXPECT_EQ(obj("Bin")->GetComponent<TweenAlpha>()->enabled(), c.lastPiece);
    world.runSeconds(0.5);
    if (c.lastPiece) {
        EXPECT_LT(obj("Bin")->GetComponent<UITexture>()->alpha(), 0.9f);
        EXPECT_TRUE(obj("Bin")->activeSelf());
    }
    // The bin's 1 s fade starts at about 0.7 s and the total is now 1.8 s, so the last piece's bin
    // is gone.
    world.runSeconds(0.55);
    EXPECT_EQ(obj("Bin")->activeSelf(), !c.lastPiece);
    world.runSeconds(2);
    EXPECT_EQ(nextRequests(), c.lastPiece ? 0 : 1);
}
INSTANTIATE_TEST_SUITE_P(Pieces, RubbishTest, ::testing::Values(RubbishCase{"7", false}, RubbishCase{"8", true}),
                         [](const auto& info) { return std::string("Tag") + info.param.tag; });

}  // namespace
