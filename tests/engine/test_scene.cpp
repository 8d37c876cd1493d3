/*
 * Tests loading objects, templates and scenes from JSON text through SceneLoader into a World.
 * Template texts are loaded under a name first, because a later include or "@name" reference looks
 * them up by it; a scene or an instantiate call then builds live objects. The tests read the
 * results back through find, GetComponent and component fields, and follow event calls through the
 * journal that Probe shares with Echo and the fruit components. Tables of faulty texts pin the
 * wording of the errors. The journal, the log and the registry are reached through static calls,
 * so tests must clear or restore what they depend on.
 */
#include <gtest/gtest.h>

#include "support/probe.hpp"
#include "ui/widgets.hpp"

using namespace scrub;
using scrub::test::Probe;

namespace {

// Gives a test its own world and a loader bound to it. world has to stay declared above loader,
// since members are constructed in declaration order and loader takes world as its argument.
struct SceneTest : ::testing::Test {
    World world;
    SceneLoader loader{world};
    // The journal and the log outlive a single test, so both are emptied here; otherwise an exact
    // journal comparison or a log search could match entries of an earlier test.
    void SetUp() override {
        Probe::journal().clear();
        Log::clear();
        // Stands in for a real file lookup: the name "missing" is refused with a reason, and other
        // names pass whatever their kind. The loader puts the text from why behind its own file,
        // path and field prefix, as the missing picture cases show.
        loader.assetCheck = [](FieldKind, const std::string& name, std::string& why) {
            if (name == "missing") {
                why = "picture 'missing': file not found";
                return false;
            }
            return true;
        };
    }
};

// Shared by many tests below. The root's Probe names Face before Face appears in the text, so
// references can't be resolved while reading straight through. other takes the object Face itself,
// while peer takes the Probe component on it, from the same written path.
const char* kCard = R"({
  "name": "Card", "position": [10, 20],
  "components": [{"type": "Probe", "other": "Face", "peer": "Face", "count": 3, "numbers": [1, 2],
                  "onPing": [{"target": "Face", "method": "Ping"}]}],
  "children": [{"name": "Face", "components": [{"type": "Probe", "label": "smile", "speed": 1.5}]}]
})";

// Copies the template by two routes, through the loader and through Instantiate on the loader's
// prototype, and expects the same kind of result: references that stay inside the copy and values
// that can change without touching the other copy.
TEST_F(SceneTest, InstantiateTwiceGivesTwoIndependentTrees) {
    ASSERT_TRUE(loader.loadTemplateText("card", kCard, "card.json")) << loader.error();
    const Template* t = loader.find("card");
    GameObject* one = loader.instantiate(*t, nullptr);
    GameObject* two = Instantiate(loader.prototype(*t));
    ASSERT_NE(one, two);
    auto* p1 = one->GetComponent<Probe>();
    auto* p2 = two->GetComponent<Probe>();
    // References inside a template point into the copy.
    EXPECT_EQ(p1->other.get(), one->find("Face"));
    // Both copies have a child called Face, so comparing pointers, not names, is what shows that
    // the second copy's reference did not stay on the prototype or on the first copy.
    EXPECT_EQ(p2->other.get(), two->find("Face"));
    EXPECT_EQ(p1->peer.get(), one->find("Face")->GetComponent<Probe>());
    EXPECT_EQ(p1->count, 3);
    EXPECT_EQ(p1->numbers, (std::vector<std::int32_t>{1, 2}));
    EXPECT_FLOAT_EQ(one->localPosition.y, 20);
    EXPECT_EQ(one->find("Face")->GetComponent<Probe>()->label, "smile");
    // Writing 9 into the first copy must leave the second at the template's 3; a shared component
    // or shared field storage would show up here.
    p1->count = 9;
    EXPECT_EQ(p2->count, 3);
    // Drops whatever was journaled while the copies were made, so the exact comparison below sees
    // just the one call from fireEvents.
    Probe::journal().clear();
    fireEvents(p2->onPing);
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"Face.Ping"}));
    // Fields were set before anything woke; the prototype never wakes.
    EXPECT_EQ(scrub::test::only("Card.Awake").size(), 0u);
    world.Destroy(one);
    // A step runs after Destroy so that the removal has been carried out before the surviving copy
    // is checked. Its reference must still lead to its own Face.
    world.step(0.016);
    EXPECT_EQ(p2->other.get(), two->find("Face"));
}

// Covers the three ways to point at something: a path from the template's root ("First/Face"), a
// path from the scene's top ("/Holder") and a template by name ("@deck").
TEST_F(SceneTest, SceneReferencesTemplatesAndIncludes) {
    ASSERT_TRUE(loader.loadTemplateText("card", kCard, "card.json")) << loader.error();
    // card has to be loaded before deck, which includes it. "/Holder" names a scene object that
    // doesn't exist yet, and the load must still succeed, because such paths are left to be
    // checked when a scene is loaded.
    ASSERT_TRUE(loader.loadTemplateText("deck", R"({"name": "Deck", "children": [{"include": "card", "name": "First"}],
      "components": [{"type": "Probe", "other": "First/Face", "peer": "/Holder"}]})",
                                        "deck.json"))
        << loader.error();
    // deck must already be known here, since Holder's field names it as "@deck". Off is loaded
    // inactive to show what loading does with an object that is switched off.
    ASSERT_TRUE(loader.loadSceneText(R"({"objects": [
        {"name": "Holder", "tag": "Keeper", "components": [{"type": "Probe", "other": "@deck"}]},
        {"name": "Off", "active": false, "components": [{"type": "Probe"}]}]})",
                                     "scene.json"))
        << loader.error();
    GameObject* holder = world.find("/Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(world.FindWithTag("Keeper"), holder);
    // "@deck" yields an object that can be handed to Instantiate like a prefab, so a component can
    // create copies without knowing the loader.
    GameObject* proto = holder->GetComponent<Probe>()->other.get();
    ASSERT_NE(proto, nullptr);
    GameObject* deck = Instantiate(proto, holder);
    // The relative path leads into the new copy, while the "/Holder" path leads out to the one
    // scene object, even though the copy was made after the scene had been loaded.
    EXPECT_EQ(deck->GetComponent<Probe>()->other.get(), deck->find("First/Face"));
    EXPECT_EQ(deck->GetComponent<Probe>()->peer.get(), holder->GetComponent<Probe>());
    // An inactive object is still found by its path. The journal has not been cleared since SetUp,
    // so the next check covers the scene load too: nothing was recorded for Off.
    EXPECT_FALSE(world.find("/Off")->activeSelf());
    EXPECT_EQ(scrub::test::only("Off.").size(), 0u);
}

// "path#n" names the nth component of the field's type on the object, from #0 in the object's
// order (other types between do not count); a path alone is #0. An include's set reads it alike.
TEST_F(SceneTest, AComponentFieldNamesTheNthComponentOfItsTypeByHashN) {
    // B carries Probe, Echo, Probe. The second Probe is the third component in the list but is
    // written "B#1", because the Echo between them is not counted.
    const char* kPair = R"({"name": "Pair", "components": [{"type": "Probe", "peer": "B"}],
      "children": [{"name": "B", "components": [{"type": "Probe", "label": "first"}, {"type": "Echo"},
                                                {"type": "Probe", "label": "second"}]}]})";
    ASSERT_TRUE(loader.loadTemplateText("pair", kPair, "pair.json")) << loader.error();
    const struct {
        const char* written;
        const char* label;
    } cases[] = {{"B", "first"}, {"B#0", "first"}, {"B#1", "second"}};
    // Gives the templates of a round their own names, holder0 and holder0set, then holder1 and
    // holder1set, as they all go into the same loader.
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string name = "holder" + std::to_string(n++);
        // The raw string is cut inside the quotes of the peer value so that the written form can
        // be put in. For "B#1" the joined text reads "peer": "B#1", with the closing quote
        // supplied by the next piece.
        const std::string own = R"({"name": "Own", "components": [{"type": "Probe", "peer": ")" + std::string(c.written) +
                                R"("}], "children": [{"name": "B", "components": [{"type": "Probe", "label": "first"},
                                {"type": "Echo"}, {"type": "Probe", "label": "second"}]}]})";
        // The same reference given as an override. Its value is read from the root of the
        // including file, Holder, so it needs "Copy/" in front: "B#1" becomes "Copy/B#1" and
        // replaces the plain "B" written in pair.
        const std::string set = R"({"name": "Holder", "children": [{"include": "pair", "name": "Copy",
                                "set": {"Probe.peer": "Copy/)" +
                                std::string(c.written) + R"("}}]})";
        ASSERT_TRUE(loader.loadTemplateText(name, own, name + ".json")) << loader.error();
        ASSERT_TRUE(loader.loadTemplateText(name + "set", set, name + "set.json")) << loader.error();
        GameObject* a = loader.instantiate(*loader.find(name), nullptr);
        // instantiate returns Holder, so the included copy is fetched by name. After that a and b
        // have the same shape, an object with a child B, and one loop can check both.
        GameObject* b = loader.instantiate(*loader.find(name + "set"), nullptr)->find("Copy");
        for (GameObject* o : {a, b}) {
            Probe* peer = o->GetComponent<Probe>()->peer.get();
            ASSERT_NE(peer, nullptr);
            EXPECT_EQ(peer->label, c.label);
            // The label tells which of the two Probes was picked; this tells that it sits on the B
            // of this very copy.
            EXPECT_EQ(&peer->gameObject(), o->find("B"));
        }
    }
}

// A row of the error tables: what labels a failure in the test output, text is the JSON to load,
// and error is the message wanted.
struct BrokenCase {
    const char* what;
    const char* text;
    // Searched for inside the loader's message, so a row may give a fragment and leave out the
    // "bad.json: A:" part when another row already pins it.
    const char* error;
};

// Runs faulty templates through a loader that knows card and expects the load to fail with a
// message of a single line that names the place of the mistake.
TEST_F(SceneTest, BrokenFilesStopWithOneLineNamingFilePathAndField) {
    // Places in the messages are built up from the root, as in "A/B" for a child. An include
    // without a name of its own adds an empty part, hence "A/". List elements count from 0, so the
    // true in [1, true] is reported as numbers[1]. 4294967296 is 2 to the power 32, a whole number
    // but beyond 32 bits, and gets its own message instead of being cut to 0.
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
        {"component missing",
         R"({"name": "A", "components": [{"type": "Probe", "peer": "B"}], "children": [{"name": "B"}]})",
         "bad.json: A: Probe.peer: 'B' has no Probe component"},
        {"component number past the last",
         R"({"name": "A", "components": [{"type": "Probe", "peer": "B#1"}], "children": [{"name": "B", "components": [{"type": "Probe"}, {"type": "Echo"}]}]})",
         "bad.json: A: Probe.peer: 'B' has 1 Probe component, none at #1 (the first is #0)"},
        {"component number not a number",
         R"({"name": "A", "components": [{"type": "Probe", "peer": "B#second"}], "children": [{"name": "B", "components": [{"type": "Probe"}]}]})",
         "bad.json: A: Probe.peer: 'B#second': after '#' comes the component's number"},
        {"unknown method",
         R"({"name": "A", "components": [{"type": "Probe", "onPing": [{"target": ".", "method": "Pong"}]}]})",
         "bad.json: A: Probe.onPing[0]: '.' has no component with a method 'Pong'"},
        {"no name", R"({"components": []})", "bad.json: (root): object entry without a \"name\" text"},
        {"unknown key", R"({"name": "A", "visible": true})", "bad.json: A: unknown key 'visible'"},
        {"missing include", R"({"name": "A", "children": [{"include": "nothing"}]})", "no template named 'nothing'"},
        // Event targets: the method must be offered by exactly one component, or the component named.
        {"method on two components",
         R"({"name": "A", "components": [{"type": "Probe", "onPing": [{"target": ".", "method": "Ping"}]},
          {"type": "Echo"}]})",
         "bad.json: A: Probe.onPing[0]: '.' offers 'Ping' on several components (Probe, Echo): name one with "
         "\"component\""},
        {"named component absent",
         R"({"name": "A", "components": [{"type": "Probe", "onPing": [{"target": ".", "component": "UIButton", "method": "Ping"}]}]})",
         "'.' has no UIButton component"},
        {"named component lacks it",
         R"({"name": "A", "components": [{"type": "Probe", "onPing": [{"target": ".", "component": "Echo", "method": "Tick"}]},
          {"type": "Echo"}]})",
         "'.' has no method 'Tick' on its Echo component"},
        {"unknown event component",
         R"({"name": "A", "components": [{"type": "Probe", "onPing": [{"target": ".", "component": "Nope", "method": "Ping"}]}]})",
         "bad.json: A: Probe.onPing[0].component: unknown component type 'Nope'"},
        // Arguments must fit the method.
        {"object handler without object",
         R"({"name": "A", "components": [{"type": "Probe", "onPing": [{"target": ".", "method": "Take"}]}]})",
         "Probe.Take needs an object argument"},
        {"text to an integer",
         R"({"name": "A", "components": [{"type": "Probe", "onPing": [{"target": ".", "method": "Count", "arg": "two"}]}]})",
         "Probe.Count takes a 32-bit integer, not a text"},
        {"argument to none",
         R"({"name": "A", "components": [{"type": "Probe", "onPing": [{"target": ".", "method": "Ping", "arg": 1}]}]})",
         "Probe.Ping takes no argument"},
        {"object path missing",
         R"({"name": "A", "components": [{"type": "Probe", "onPing": [{"target": ".", "method": "Take", "arg": {"object": "Ghost"}}]}]})",
         "no object 'Ghost' in bad"},
        {"object form",
         R"({"name": "A", "components": [{"type": "Probe", "onPing": [{"target": ".", "method": "Take", "arg": {"path": "."}}]}]})",
         "Probe.onPing[0].arg: expected {\"object\": path}"},
        // Overrides of an include are read like any field.
        {"set without type", R"({"name": "A", "children": [{"include": "card", "set": {"count": 1}}]})",
         "bad.json: A/: set.count: expected \"Type.field\", \"Child/Path/Type.field\" or "
         "\"Child/Path/name|tag|active|position|rotation|scale\""},
        {"set the copy's own name", R"({"name": "A", "children": [{"include": "card", "set": {"name": "B"}}]})",
         "set.name: expected \"Type.field\""},
        {"set a name not a text", R"({"name": "A", "children": [{"include": "card", "set": {"Face/name": 3}}]})",
         "bad.json: A/: set.Face/name: expected a text"},
        {"set an empty name", R"({"name": "A", "children": [{"include": "card", "set": {"Face/name": ""}}]})",
         "set.Face/name: expected a text"},
        {"set a bad position", R"({"name": "A", "children": [{"include": "card", "set": {"Face/position": "up"}}]})",
         "set.Face/position: position: expected [x, y] or [x, y, z]"},
        {"set the place of no object",
         R"({"name": "A", "children": [{"include": "card", "set": {"Back/position": [1, 2]}}]})",
         "set.Back/position: no object 'Back' in card"},
        {"set unknown field", R"({"name": "A", "children": [{"include": "card", "set": {"Probe.colour": 1}}]})",
         "set.Probe.colour: unknown field of Probe"},
        {"set wrong value", R"({"name": "A", "children": [{"include": "card", "set": {"Face/Probe.speed": "fast"}}]})",
         "set.Face/Probe.speed: expected a number, got \"fast\""},
        {"set missing child", R"({"name": "A", "children": [{"include": "card", "set": {"Back/Probe.count": 1}}]})",
         "set.Back/Probe.count: no object 'Back' in card"},
        {"set absent component", R"({"name": "A", "children": [{"include": "card", "set": {"UITexture.width": 1}}]})",
         "set.UITexture.width: card has no UITexture component"},
        {"set missing picture", R"({"name": "A", "children": [{"include": "card", "set": {"Probe.picture": "missing"}}]})",
         "set.Probe.picture: picture 'missing': file not found"},
        {"set path outside", R"({"name": "A", "children": [{"include": "card", "set": {"Probe.other": "Nowhere"}}]})",
         "no object 'Nowhere' in bad"},
    };
    for (auto& c : cases) {
        // A new loader per row keeps templates and the error text of one row out of the next. The
        // world is shared, as these rows load templates only and place no objects in it.
        SceneLoader fresh(world);
        // The check belongs to the loader, not to the world, so it must be copied over; the row
        // with a missing picture depends on it.
        fresh.assetCheck = loader.assetCheck;
        // The rows about "set" include card, so it has to be there before the faulty text is read;
        // otherwise they would fail with "no template named" instead.
        ASSERT_TRUE(fresh.loadTemplateText("card", kCard, "card.json")) << fresh.error();
        EXPECT_FALSE(fresh.loadTemplateText("bad", c.text, "bad.json")) << c.what;
        EXPECT_NE(fresh.error().find(c.error), std::string::npos) << c.what << ": " << fresh.error();
        // The message is meant to be shown as one line, including the row whose text isn't JSON,
        // where only the start of the message is pinned.
        EXPECT_EQ(fresh.error().find('\n'), std::string::npos) << c.what;
    }
}

// Checks references that can't be judged from one template alone: paths into the scene, templates
// by name and pictures used by scene objects.
TEST_F(SceneTest, BrokenSceneReferencesAreCaughtBeforeAnythingIsBuilt) {
    // This load succeeds although "/Nowhere" leads nowhere, as there is no scene yet to look in.
    ASSERT_TRUE(loader.loadTemplateText(
        "card", R"({"name": "Card", "components": [{"type": "Probe", "other": "/Nowhere"}]})", "card.json"));
    // The scene neither includes nor names card, and still it is refused: loading a scene also
    // checks the scene paths of the templates already loaded. The message therefore starts with
    // card.json, the file that holds the wrong path.
    EXPECT_FALSE(loader.loadSceneText(R"({"objects": [{"name": "Holder"}]})", "scene.json"));
    EXPECT_EQ(loader.error(), "card.json: Card: Probe.other: no object '/Nowhere' in the scene");
    // Holder itself is without fault, so finding it would mean that objects were created before
    // the checks were through.
    EXPECT_EQ(world.find("/Holder"), nullptr);

    // A second loader starts without the card above, whose wrong path would still make a scene
    // load fail.
    SceneLoader other(world);
    EXPECT_FALSE(other.loadSceneText(
        R"({"objects": [{"name": "H", "components": [{"type": "Probe", "other": "@none"}]}]})", "scene.json"));
    EXPECT_EQ(other.error(), "scene.json: H: Probe.other: no template named 'none'");

    SceneLoader assets(world);
    // Without this copy the new loader would not have the fixture's rule that refuses "missing",
    // which this part needs.
    assets.assetCheck = loader.assetCheck;
    EXPECT_FALSE(assets.loadSceneText(
        R"({"objects": [{"name": "H", "components": [{"type": "Probe", "picture": "missing"}]}]})", "scene.json"));
    EXPECT_EQ(assets.error(), "scene.json: H: Probe.picture: picture 'missing': file not found");
}

// Uses no fixture, as it needs neither a world nor a loader, and so clears the log itself.
TEST(RegistryTest, ANameRegisteredTwiceIsRefusedAndTheReferenceListsFieldsAndMethods) {
    Log::clear();
    // Probe is already registered by the time the test runs, so this call is the second
    // registration and must return false.
    EXPECT_FALSE(Registry::add(Probe::staticClass()));
    EXPECT_TRUE(Log::contains("class 'Probe' is registered twice", LogLevel::Error));
    // Stops the test if the list is empty, because back and pop_back on an empty vector are
    // undefined.
    ASSERT_FALSE(Registry::failures().empty());
    EXPECT_EQ(Registry::failures().back(), "class 'Probe' is registered twice");
    // Takes back the entry this test caused. The list is shared by the whole program, and a later
    // reader would otherwise find a failure that was provoked on purpose.
    Registry::failures().pop_back();
    // Compares addresses: the name must still lead to the class object registered first.
    EXPECT_EQ(Registry::find("Probe"), &Probe::staticClass());

    std::string ref = Registry::reference();
    // The line breaks inside the strings pin line ends, so "field numbers list of int" can't match
    // a longer line. For the class headings the break in front also fixes the start of the line.
    for (const char* line :
         {"\nProbe : Component\n", "  field peer component Probe\n", "  field numbers list of int\n",
          "  field onPing events\n", "  method Take(object)\n", "  method Count(int)\n", "\nUITexture : UIWidget\n"})
        EXPECT_NE(ref.find(line), std::string::npos) << line;
}

// Follows event arguments from the JSON to the call, for two includes of one template, for a copy
// made later and for an argument whose object has been destroyed.
TEST_F(SceneTest, EventArgumentsHandTheSenderOrANamedObjectToEachCopy) {
    // As an argument, "." is the object that holds the Probe: the entry itself in the root's list,
    // Icon in the child's list. Ping needs "component" because List has both a Probe and an Echo
    // that offer it, and a method offered by several components is refused without one.
    ASSERT_TRUE(loader.loadTemplateText("entry", R"({"name": "Entry",
      "components": [{"type": "Probe", "onPing": [{"target": "/List", "method": "Take", "arg": {"object": "."}},
                                                  {"target": "/List", "method": "Take", "arg": {"object": "Icon"}},
                                                  {"target": "/List", "component": "Echo", "method": "Ping"},
                                                  {"target": "/List", "component": "Probe", "method": "Count", "arg": 7}]}],
      "children": [{"name": "Icon", "components": [{"type": "Probe", "onPing": [{"target": "/List", "method": "Take", "arg": {"object": "."}}]}]}]})",
                                        "entry.json"))
        << loader.error();
    ASSERT_TRUE(loader.loadSceneText(R"({"objects": [{"name": "List", "components": [{"type": "Probe"}, {"type": "Echo"}],
      "children": [{"include": "entry", "name": "Duck"}, {"include": "entry", "name": "Soap"}]}]})",
                                     "scene.json"))
        << loader.error();
    // Empties the journal of what the scene load recorded, as the whole list is compared below.
    Probe::journal().clear();
    for (const char* name : {"Duck", "Soap"})
        fireEvents(world.find(std::string("/List/") + name)->GetComponent<Probe>()->onPing);
    fireEvents(world.find("/List/Soap/Icon")->GetComponent<Probe>()->onPing);
    // Nine calls in the order fired: four for Duck, the same four for Soap, then the one from
    // Soap's Icon. The name behind Take shows which object was handed over, so Duck and Soap must
    // differ while Icon repeats.
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"List.Take:Duck", "List.Take:Icon", "List.Echo.Ping",
                                                          "List.Count:7", "List.Take:Soap", "List.Take:Icon",
                                                          "List.Echo.Ping", "List.Count:7", "List.Take:Icon"}));
    // Each copy hands its own objects, and a copy made later from the template does too.
    GameObject* third = loader.instantiate(*loader.find("entry"), world.find("/List"));
    third->setName("Towel");
    // Copied by value on purpose: the list belongs to a Probe on third, which is destroyed below,
    // and a reference would be left pointing into it.
    const EventList ev = third->GetComponent<Probe>()->onPing;
    EXPECT_EQ(std::get<ObjRef>(ev[0].arg).get(), third);
    EXPECT_EQ(std::get<ObjRef>(ev[1].arg).get(), third->find("Icon"));
    // A handler that needs an object and finds it gone is told so, and not called.
    world.Destroy(third);
    // Lets the destroy take effect, so the object arguments inside ev now lead to an object that
    // is gone.
    world.step(0.016);
    Probe::journal().clear();
    fireEvents(ev);
    // Filters for Take instead of expecting an empty journal, because ev also holds the Ping and
    // Count entries. Those need no object and their target, List, still exists.
    EXPECT_EQ(scrub::test::only("Take").size(), 0u);
    EXPECT_TRUE(Log::contains("Probe.Take on 'List' needs an object and got none"));
}

// Shows how "set" changes one copy of a template: named fields get new values, other fields keep
// the template's, and a second include of the same template stays as written.
TEST_F(SceneTest, IncludeSetOverridesFieldsOfAnyComponentOfTheCopy) {
    ASSERT_TRUE(loader.loadTemplateText("card", kCard, "card.json")) << loader.error();
    // Two starting points are in play. A key such as "Face/Probe.label" is a path inside the copy,
    // while a path in a value, such as "Hints/Duck" or the event target "DuckCard", starts at
    // Tray, the root of the including file.
    ASSERT_TRUE(loader.loadTemplateText("tray", R"({"name": "Tray",
      "children": [
        {"name": "Hints", "children": [{"name": "Duck"}]},
        {"include": "card", "name": "DuckCard", "position": [5, 6], "tag": "Item",
         "set": {"Probe.count": 9, "Probe.other": "Hints/Duck", "Face/Probe.label": "wink", "Probe.enabled": false,
                 "Probe.onPing": [{"target": "DuckCard", "method": "Take", "arg": {"object": "."}}]}},
        {"include": "card", "name": "Plain"}]})",
                                        "tray.json"))
        << loader.error();
    GameObject* tray = loader.instantiate(*loader.find("tray"), nullptr);
    GameObject* duck = tray->find("DuckCard");
    auto* p = duck->GetComponent<Probe>();
    EXPECT_EQ(p->count, 9);
    EXPECT_EQ(p->other.get(), tray->find("Hints/Duck"));  // read from the including file's root
    EXPECT_EQ(p->peer.get(), duck->find("Face")->GetComponent<Probe>());  // untouched fields stay the template's
    EXPECT_EQ(p->numbers, (std::vector<std::int32_t>{1, 2}));
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(duck->find("Face")->GetComponent<Probe>()->label, "wink");
    // Only the label of this Probe was overridden, so its speed must still be the 1.5 from card:
    // an override works on a single field, not on the whole component.
    EXPECT_FLOAT_EQ(duck->find("Face")->GetComponent<Probe>()->speed, 1.5f);
    EXPECT_EQ(duck->tag(), "Item");
    // The position written beside the include, [5, 6], replaces card's [10, 20].
    EXPECT_FLOAT_EQ(duck->localPosition.y, 6);
    // card already has one entry in onPing. A size of 1 shows that the override replaced the list;
    // adding to it would give 2.
    ASSERT_EQ(p->onPing.size(), 1u);
    // The "." argument means DuckCard, the object whose Probe was set, although other paths in the
    // same value start at Tray.
    EXPECT_EQ(std::get<ObjRef>(p->onPing[0].arg).get(), duck);
    // The other copy of the same template keeps every value of the template.
    auto* plain = tray->find("Plain")->GetComponent<Probe>();
    EXPECT_EQ(plain->count, 3);
    EXPECT_EQ(plain->other.get(), tray->find("Plain/Face"));
    EXPECT_EQ(tray->find("Plain/Face")->GetComponent<Probe>()->label, "smile");
}

// One template for objects that differ inside as well: each copy names and places its inner
// objects, and a path in any other key still finds its object by the template's name.
TEST_F(SceneTest, IncludeSetNamesAndPlacesObjectsInsideTheCopy) {
    // The patch sits two levels down, which lets the test rename both a parent and its child in
    // one include.
    ASSERT_TRUE(loader.loadTemplateText("model", R"({"name": "Model",
      "children": [{"name": "Foam", "children": [{"name": "patch", "components": [{"type": "Probe", "label": "plain"}]}]}]})",
                                        "model.json"))
        << loader.error();
    // Foam becomes Suds and patch becomes "0", yet the keys for position, label, tag and the rest
    // go on using Foam and patch. The rename of Foam stands in the middle of the set, so the
    // result must not depend on the order of the keys.
    ASSERT_TRUE(loader.loadTemplateText("room", R"({"name": "Room",
      "children": [
        {"include": "model", "name": "0",
         "set": {"Foam/patch/name": "0", "Foam/position": [0, 45], "Foam/patch/Probe.label": "wet", "Foam/patch/tag": "Soap",
                 "Foam/name": "Suds", "Foam/active": false, "Foam/rotation": 30, "Foam/scale": 2}},
        {"include": "model", "name": "1"}]})",
                                        "room.json"))
        << loader.error();
    GameObject* room = loader.instantiate(*loader.find("room"), nullptr);
    // Once built, the copy is searched by its new names, and the old path "0/Foam" must find
    // nothing.
    GameObject* suds = room->find("0/Suds");
    ASSERT_NE(suds, nullptr);
    EXPECT_EQ(room->find("0/Foam"), nullptr);
    EXPECT_FLOAT_EQ(suds->localPosition.y, 45);
    // A rotation given as the single number 30 turns the object about z.
    EXPECT_FLOAT_EQ(suds->localRotation.z, 30);
    EXPECT_FLOAT_EQ(suds->localScale.x, 2);
    EXPECT_FALSE(suds->activeSelf());
    // Both renames together: the included model is "0", Foam is Suds, and the patch inside is
    // again called "0".
    GameObject* patch = room->find("0/Suds/0");
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->GetComponent<Probe>()->label, "wet");
    EXPECT_EQ(patch->tag(), "Soap");
    // The other copy keeps the template's own.
    GameObject* other = room->find("1/Foam/patch");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetComponent<Probe>()->label, "plain");
    EXPECT_TRUE(room->find("1/Foam")->activeSelf());
    // Neither the template nor this include gives Foam a position, so y is 0, not the 45 set on
    // the first copy.
    EXPECT_FLOAT_EQ(room->find("1/Foam")->localPosition.y, 0);
}

// An include can also bring more: components and children for the copy's root, and through "add"
// new objects below an inner object that is named by its path.
TEST_F(SceneTest, IncludeAddsComponentsAndChildrenToTheCopyBuiltInTreeOrder) {
    ASSERT_TRUE(loader.loadTemplateText("card", kCard, "card.json")) << loader.error();
    // The added Echo is named in the event because Duck ends up with two Probes and an Echo, and
    // the target needs one clear receiver for Ping. Inner includes card again with an "add" of its
    // own, so nested additions are covered as well.
    ASSERT_TRUE(loader.loadTemplateText("tray", R"({"name": "Tray",
      "children": [
        {"include": "card", "name": "Duck",
         "components": [{"type": "Echo"}, {"type": "Probe", "other": "Duck/Face/Spot", "onPing": [{"target": "Duck", "component": "Echo", "method": "Ping"}]}],
         "children": [{"name": "Shadow", "components": [{"type": "Probe", "other": "Duck"}]}],
         "add": {"Face": [{"name": "Spot"}, {"include": "card", "name": "Inner", "add": {"Face": [{"name": "Dot"}]}}]}},
        {"name": "After"}]})",
                                        "tray.json"))
        << loader.error();
    // Added objects are placed as if written out whole: depth first, each after its new siblings.
    std::vector<std::string> order;
    // objects is the template's flat list. Spot and Inner come right after Face, Inner's own Face
    // and Dot follow it, and only then comes Shadow, which was added to Duck and so stands behind
    // the whole of Face.
    for (auto& d : loader.find("tray")->objects) order.push_back(d.name);
    EXPECT_EQ(order,
              (std::vector<std::string>{"Tray", "Duck", "Face", "Spot", "Inner", "Face", "Dot", "Shadow", "After"}));
    GameObject* tray = loader.instantiate(*loader.find("tray"), nullptr);
    GameObject* duck = tray->find("Duck");
    std::vector<Probe*> probes;
    // GetComponent<Probe> returns a single component, so the list is walked by hand to reach both
    // Probes in the order they were attached.
    for (auto& c : duck->components())
        if (auto* p = dynamic_cast<Probe*>(c.get())) probes.push_back(p);
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->count, 3);  // the template's own comes first
    EXPECT_EQ(probes[1]->other.get(), tray->find("Duck/Face/Spot"));  // paths from the including file's root
    EXPECT_NE(duck->GetComponent<scrub::test::Echo>(), nullptr);
    ASSERT_EQ(probes[1]->onPing.size(), 1u);
    EXPECT_EQ(probes[1]->onPing[0].target.get(), duck);
    EXPECT_EQ(tray->find("Duck/Shadow")->GetComponent<Probe>()->other.get(), duck);
    EXPECT_EQ(probes[0]->other.get(), duck->find("Face"));  // the template's references still hold
    ASSERT_NE(tray->find("Duck/Face/Inner/Face/Dot"), nullptr);
    // The inner copy of card points at the Face below Inner, not at the outer Face of the same
    // name that contains it.
    EXPECT_EQ(tray->find("Duck/Face/Inner")->GetComponent<Probe>()->other.get(), tray->find("Duck/Face/Inner/Face"));

    // In "A//Face" the empty part between the slashes is the include without a name, followed by
    // the object that was to receive the additions.
    const BrokenCase cases[] = {
        {"add to a missing object",
         R"({"name": "A", "children": [{"include": "card", "add": {"Back": [{"name": "X"}]}}]})",
         "bad.json: A/: add.Back: no object 'Back' in card"},
        {"add a non-list", R"({"name": "A", "children": [{"include": "card", "add": {"Face": {"name": "X"}}}]})",
         "bad.json: A//Face: children: expected a list"},
        {"add form", R"({"name": "A", "children": [{"include": "card", "add": [{"name": "X"}]}]})",
         "add: expected {\"Child/Path\": [objects], ...}"},
        {"added component checked",
         R"({"name": "A", "children": [{"include": "card", "components": [{"type": "Probe", "count": "x"}]}]})",
         "bad.json: A/: Probe.count: expected a 32-bit integer"},
    };
    for (auto& c : cases) {
        // No assetCheck is copied here, as neither card nor these rows name a picture.
        SceneLoader fresh(world);
        ASSERT_TRUE(fresh.loadTemplateText("card", kCard, "card.json")) << fresh.error();
        EXPECT_FALSE(fresh.loadTemplateText("bad", c.text, "bad.json")) << c.what;
        EXPECT_NE(fresh.error().find(c.error), std::string::npos) << c.what << ": " << fresh.error();
    }
}

// Covers a template whose root holds a component that can't be created, and that leaves its
// includes to supply one of a derived kind.
TEST_F(SceneTest, AnIncludeGivesTheKindOfTheAbstractComponentOnItsTemplatesRoot) {
    // The layout's own events reach the kind it leaves open; each include says which kind it is.
    const char* layout = R"({"name": "Layout", "components": [{"type": "Fruit", "size": 3, "label": "plain"}],
      "children": [{"name": "Button", "components": [{"type": "Probe", "onPing": [{"target": ".", "method": "Ping"}]}]}]})";
    // The layout must load by itself even though Fruit is abstract; it is refused when something
    // would have to build it as it stands, as the table below shows.
    ASSERT_TRUE(loader.loadTemplateText("layout", layout, "layout.json")) << loader.error();
    // Here the include stands at the top of the file, so Orchard is itself the copy of layout's
    // root and not a parent around it.
    ASSERT_TRUE(loader.loadTemplateText("orchard", R"({"include": "layout", "name": "Orchard",
      "components": [{"type": "Apple", "label": "red", "colour": "green"}]})",
                                        "orchard.json"))
        << loader.error();
    GameObject* orchard = loader.instantiate(*loader.find("orchard"), nullptr);
    // One component, not two: the Apple takes the place of the Fruit, where an ordinary component
    // of an include would be added behind the template's own.
    ASSERT_EQ(orchard->components().size(), 1u);
    auto* apple = orchard->GetComponent<scrub::test::Apple>();
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->size, 3);  // the layout's value
    EXPECT_EQ(apple->label, "red");  // the include's own, over the layout's
    EXPECT_EQ(apple->colour, "green");
    Probe::journal().clear();
    fireEvents(orchard->find("Button")->GetComponent<Probe>()->onPing);
    // The event was written on Button with the target ".", and the call arrives at the Apple on
    // Orchard. As a target, "." is thus the root of the template, unlike "." as an object
    // argument, which is the object holding the event.
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"Orchard.Apple.Ping"}));

    // An abstract component is accepted on a template's root only. Below the root it is an error
    // at once, and a template that still has one can be neither included unchanged nor named with
    // "@".
    const BrokenCase cases[] = {
        {"included as it is", R"({"name": "A", "children": [{"include": "layout"}]})",
         "bad.json: A/: include: layout holds an abstract Fruit: give a component of a kind derived from it"},
        {"another kind", R"({"include": "layout", "components": [{"type": "Echo"}]})",
         "include: layout holds an abstract Fruit"},
        {"abstract below the root", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Fruit"}]}]})",
         "bad.json: A/B: component type 'Fruit' cannot be created (abstract)"},
        {"named as a template", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "@layout"}]}]})",
         "template 'layout' holds an abstract Fruit and is only there to be included"},
    };
    for (auto& c : cases) {
        SceneLoader fresh(world);
        ASSERT_TRUE(fresh.loadTemplateText("layout", layout, "layout.json")) << fresh.error();
        // The last row is a scene and the others are templates. The opening key "objects" tells
        // them apart, so a new scene row has to begin with exactly that text.
        bool scene = std::string(c.text).starts_with(R"({"objects")");
        EXPECT_FALSE(scene ? fresh.loadSceneText(c.text, "bad.json") : fresh.loadTemplateText("bad", c.text, "bad.json"))
            << c.what;
        EXPECT_NE(fresh.error().find(c.error), std::string::npos) << c.what << ": " << fresh.error();
    }
}

// Checks where a collider's size comes from: its own value first, then the widget on the same
// object, then a default.
TEST_F(SceneTest, AColliderWithoutASizeTakesItsWidgetsSize) {
    ASSERT_TRUE(loader.loadSceneText(R"({"objects": [
      {"name": "Fit", "components": [{"type": "UITexture", "width": 300, "height": 40}, {"type": "BoxCollider"}]},
      {"name": "Own", "components": [{"type": "UITexture", "width": 300, "height": 40}, {"type": "BoxCollider", "size": [10, 20]}]},
      {"name": "Bare", "components": [{"type": "BoxCollider"}]}]})",
                                     "scene.json"))
        << loader.error();
    // Reads the size the collider would use, not the stored field, since Fit and Bare were given
    // none.
    auto size = [&](const char* path) { return world.find(path)->GetComponent<BoxCollider>()->effectiveSize(); };
    EXPECT_FLOAT_EQ(size("/Fit").x, 300);
    EXPECT_FLOAT_EQ(size("/Fit").y, 40);
    EXPECT_FLOAT_EQ(size("/Own").x, 10);
    // With neither a size of its own nor a widget to follow, the collider falls back to 100.
    EXPECT_FLOAT_EQ(size("/Bare").x, 100);
    // It follows the widget when the widget changes size later (a picture's own size, say).
    world.find("/Fit")->GetComponent<UITexture>()->width = 120;
    // Half of the new width: 120 / 2 = 60, as the box is centred on an object at x 0. No step runs
    // between the change and the check, so the width has to be read when the box is asked for.
    EXPECT_FLOAT_EQ(world.find("/Fit")->GetComponent<BoxCollider>()->worldBox().max.x, 60);
}

}  // namespace
