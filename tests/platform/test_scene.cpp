/*
 * Checks how JSON text becomes templates, scenes and objects. Templates are loaded under a name
 * and copied with instantiate() or Instantiate(); plain reference paths resolve inside the copy,
 * paths beginning with '/' in the scene, and '@' names a template. Text that cannot be used must
 * make the load return false and leave one line in error(). The Probe journal and the log are
 * shared between tests, so SetUp clears both.
 */
#include <gtest/gtest.h>

#include "helpers.hpp"

using namespace scrub;
using scrub::test::Probe;

namespace {

struct SceneTest : ::testing::Test {
    World world;
    SceneLoader loader{world};
    void SetUp() override {
        Probe::journal().clear();
        Log::clear();
        // Takes the place of a real asset lookup, so no picture files are needed. The text put
        // into why ends up in the loader's error after the file, object and field.
        loader.assetCheck = [](FieldKind, const std::string& name, std::string& why) {
            if (name == "missing") {
                why = "picture 'missing': file not found";
                return false;
            }
            return true;
        };
    }
};

// Card refers to its child Face in three ways: as an object in other, as a component in peer and
// as the target of an event. Face stands later in the text than the references to it.
const char* kCard = R"({
  "name": "Card", "position": [10, 20],
  "components": [{"type": "Probe", "other": "Face", "peer": "Face", "count": 3, "numbers": [1, 2],
                  "onPing": [{"target": "Face", "method": "Ping"}]}],
  "children": [{"name": "Face", "components": [{"type": "Probe", "label": "smile", "speed": 1.5}]}]
})";

TEST_F(SceneTest, InstantiateTwiceGivesTwoIndependentTrees) {
    ASSERT_TRUE(loader.loadTemplateText("card", kCard, "card.json")) << loader.error();
    const Template* t = loader.find("card");
    GameObject* one = loader.instantiate(*t, nullptr);
    // The first copy is made by the loader and the second straight from the prototype; both ways
    // must give the same kind of tree.
    GameObject* two = Instantiate(loader.prototype(*t));
    ASSERT_NE(one, two);
    auto* p1 = one->GetComponent<Probe>();
    auto* p2 = two->GetComponent<Probe>();
    // References inside a template point into the copy.
    EXPECT_EQ(p1->other.get(), one->find("Face"));
    EXPECT_EQ(p2->other.get(), two->find("Face"));
    EXPECT_EQ(p1->peer.get(), one->find("Face")->GetComponent<Probe>());
    EXPECT_EQ(p1->count, 3);
    EXPECT_EQ(p1->numbers, (std::vector<std::int32_t>{1, 2}));
    EXPECT_FLOAT_EQ(one->localPosition.y, 20);
    EXPECT_EQ(one->find("Face")->GetComponent<Probe>()->label, "smile");
    p1->count = 9;
    EXPECT_EQ(p2->count, 3);
    Probe::journal().clear();
    fireEvents(p2->onPing);
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"Face.Ping"}));
    // Fields were set before anything woke; the prototype never wakes.
    EXPECT_EQ(scrub::test::only("Card.Awake").size(), 0u);
    // The step lets work put off until the next frame run, so a reference from the second copy
    // into the destroyed first one would show up here.
    world.Destroy(one);
    world.step(0.016);
    EXPECT_EQ(p2->other.get(), two->find("Face"));
}

TEST_F(SceneTest, SceneReferencesTemplatesAndIncludes) {
    ASSERT_TRUE(loader.loadTemplateText("card", kCard, "card.json")) << loader.error();
    // The card must be loaded first, as an unknown include makes the load fail. The included copy
    // is renamed, so its child is First/Face and not Card/Face. "/Holder" does not exist yet,
    // which is allowed: scene paths are checked when a scene is loaded.
    ASSERT_TRUE(loader.loadTemplateText("deck", R"({"name": "Deck", "children": [{"include": "card", "name": "First"}],
      "components": [{"type": "Probe", "other": "First/Face", "peer": "/Holder"}]})", "deck.json"))
        << loader.error();
    ASSERT_TRUE(loader.loadSceneText(R"({"objects": [
        {"name": "Holder", "tag": "Keeper", "components": [{"type": "Probe", "other": "@deck"}]},
        {"name": "Off", "active": false, "components": [{"type": "Probe"}]}]})", "scene.json"))
        << loader.error();
    GameObject* holder = world.find("/Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(world.FindWithTag("Keeper"), holder);
    // "@deck" fills the field with the template's prototype, which still has to be copied with
    // Instantiate().
    GameObject* proto = holder->GetComponent<Probe>()->other.get();
    ASSERT_NE(proto, nullptr);
    GameObject* deck = Instantiate(proto, holder);
    EXPECT_EQ(deck->GetComponent<Probe>()->other.get(), deck->find("First/Face"));
    // The deck hangs beneath Holder, yet "/Holder" is looked up from the root of the world, while
    // First/Face is looked up from the deck.
    EXPECT_EQ(deck->GetComponent<Probe>()->peer.get(), holder->GetComponent<Probe>());
    EXPECT_FALSE(world.find("/Off")->activeSelf());
    EXPECT_EQ(scrub::test::only("Off.").size(), 0u);
}

// The error text is matched as a part of the message, so a case may leave out its tail.
struct BrokenCase {
    const char* what;
    const char* text;
    const char* error;
};

TEST_F(SceneTest, BrokenFilesStopWithOneLineNamingFilePathAndField) {
    // 4294967296 is 2 to the power of 32: cut to 32 bits it would silently become 0, so it has to
    // be refused. Array elements are named by an index from zero, so the true in [1, true] is
    // numbers[1].
    const BrokenCase cases[] = {
        {"not JSON", R"({"name": "A",)", "bad.json: not valid JSON"},
        {"unknown type", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})",
         "bad.json: A/B: unknown component type 'Nope'"},
        {"unknown field", R"({"name": "A", "components": [{"type": "Probe", "colour": 1}]})",
         "bad.json: A: Probe.colour: unknown field"},
        {"wrong type", R"({"name": "A", "components": [{"type": "Probe", "count": "three"}]})",
         "bad.json: A: Probe.count: expected a 32-bit integer, got \"three\""},
        {"too large", R"({"name": "A", "components": [{"type": "Probe", "count": 4294967296}]})",
         "bad.json: A: Probe.count: 4294967296 does not fit a 32-bit integer"},
        {"array element", R"({"name": "A", "components": [{"type": "Probe", "numbers": [1, true]}]})",
         "bad.json: A: Probe.numbers[1]: expected a 32-bit integer"},
        {"missing object", R"({"name": "A", "components": [{"type": "Probe", "other": "Ghost"}]})",
         "bad.json: A: Probe.other: no object 'Ghost' in bad"},
        {"component missing", R"({"name": "A", "components": [{"type": "Probe", "peer": "B"}], "children": [{"name": "B"}]})",
         "bad.json: A: Probe.peer: 'B' has no Probe component"},
        {"unknown method", R"({"name": "A", "components": [{"type": "Probe", "onPing": [{"target": ".", "method": "Pong"}]}]})",
         "bad.json: A: Probe.onPing[0]: '.' has no component with a method 'Pong'"},
        {"no name", R"({"components": []})", "bad.json: (root): object entry without a \"name\" text"},
        {"unknown key", R"({"name": "A", "visible": true})", "bad.json: A: unknown key 'visible'"},
        {"missing include", R"({"name": "A", "children": [{"include": "nothing"}]})", "no template named 'nothing'"},
    };
    for (auto& c : cases) {
        // Every case loads under the name "bad", so a new loader keeps one case's template or
        // error out of the next.
        SceneLoader fresh(world);
        EXPECT_FALSE(fresh.loadTemplateText("bad", c.text, "bad.json")) << c.what;
        EXPECT_NE(fresh.error().find(c.error), std::string::npos) << c.what << ": " << fresh.error();
        EXPECT_EQ(fresh.error().find('\n'), std::string::npos) << c.what;
    }
}

TEST_F(SceneTest, BrokenSceneReferencesAreCaughtBeforeAnythingIsBuilt) {
    // The template loads although its scene path leads nowhere. The scene load then fails, even
    // though the scene does not use the card, and the error names card.json, where the bad path
    // stands.
    ASSERT_TRUE(loader.loadTemplateText("card", R"({"name": "Card", "components": [{"type": "Probe", "other": "/Nowhere"}]})",
                                        "card.json"));
    EXPECT_FALSE(loader.loadSceneText(R"({"objects": [{"name": "Holder"}]})", "scene.json"));
    EXPECT_EQ(loader.error(), "card.json: Card: Probe.other: no object '/Nowhere' in the scene");
    // Holder itself is valid, so its absence shows that references are checked before objects are
    // made.
    EXPECT_EQ(world.find("/Holder"), nullptr);

    // The first loader still holds the card with its bad path, which would fail this scene as
    // well.
    SceneLoader other(world);
    EXPECT_FALSE(other.loadSceneText(R"({"objects": [{"name": "H", "components": [{"type": "Probe", "other": "@none"}]}]})",
                                     "scene.json"));
    EXPECT_EQ(other.error(), "scene.json: H: Probe.other: no template named 'none'");

    SceneLoader assets(world);
    // The asset check belongs to a loader and not to the world, so it has to be handed on.
    assets.assetCheck = loader.assetCheck;
    EXPECT_FALSE(assets.loadSceneText(R"({"objects": [{"name": "H", "components": [{"type": "Probe", "picture": "missing"}]}]})",
                                      "scene.json"));
    EXPECT_EQ(assets.error(), "scene.json: H: Probe.picture: picture 'missing': file not found");
}

}  // namespace
