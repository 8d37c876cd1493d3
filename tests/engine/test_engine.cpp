/*
 * Drives a World frame by frame and checks the order and number of call-backs, timers, routines,
 * messages, destruction and trigger contacts; a block pool and transforms are tested at the end.
 * Components write what happens to them into the journal of Probe, a list shared by the whole
 * process, and the tests compare it with the expected lines, mostly filtered by a piece of text
 * through only(). Creating and switching objects writes to the journal at once, whereas
 * destruction and physics need a step. Many tests therefore clear the journal between setting up
 * and acting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

#include "base/pool.hpp"

#include "support/probe.hpp"

using namespace scrub;
using scrub::test::only;
using scrub::test::Probe;

namespace {

// The journal and the log outlive a test, so both are emptied before each one; the world is new
// every time.
struct EngineTest : ::testing::Test {
    World world;
    void SetUp() override {
        Probe::journal().clear();
        Log::clear();
    }
    // On an active object AddComponent runs Awake and OnEnable before it returns, so both are
    // already in the journal when the caller gets the probe.
    Probe* probe(const std::string& name, GameObject* parent = nullptr) {
        return world.createObject(name, parent)->AddComponent<Probe>();
    }
};

// A routine that counts how often it got past each wait.
class Waiter : public Component {
    SCRUB_COMPONENT(Waiter)
public:
    int seconds = 0, frames = 0, ends = 0;
    // None of these routines ends by itself. The counter goes up only after a wait is over, so it
    // stops for good once the engine drops the routine.
    Routine everySecond() {
        for (;;) {
            co_await Seconds(1);
            ++seconds;
        }
    }
    Routine everyFrame() {
        for (;;) {
            co_await NextFrame();
            ++frames;
        }
    }
    Routine atEnd() {
        for (;;) {
            co_await EndOfFrame();
            ++ends;
        }
    }
};
SCRUB_DEFINE_COMPONENT(Waiter, Component, nullptr)

// Throws from each kind of call-back the engine makes, once each.
class Thrower : public Component {
    SCRUB_COMPONENT(Thrower)
public:
    int updates = 0;
    bool throwInUpdate = true;
    void Start() override { throw std::runtime_error("bad start"); }
    void Update() override {
        ++updates;
        // The flag is cleared before the throw, so only the first Update fails and later frames
        // can show that the component is still being called.
        if (std::exchange(throwInUpdate, false)) throw std::out_of_range("bad update");
    }
    void Boom() { throw std::logic_error("bad method"); }
    // The wait moves the throw out of StartCoroutine and into a frame, where the engine resumes
    // the routine.
    Routine failLater() {
        co_await NextFrame();
        throw std::runtime_error("bad routine");
    }
};
namespace {
// Invoke looks methods up by name, so Boom has to be registered here to be found.
void bindThrower(ClassBuilder<Thrower>& b) { b.method("Boom", &Thrower::Boom); }
}  // namespace
SCRUB_DEFINE_COMPONENT(Thrower, Component, bindThrower)

TEST_F(EngineTest, AComponentThatThrowsIsReportedAndTheFrameGoesOn) {
    GameObject* o = world.createObject("Faulty");
    auto* t = o->AddComponent<Thrower>();
    Probe* after = probe("After");
    t->StartCoroutine(t->failLater());
    t->Invoke("Boom", 0);
    world.step(1.0 / 60);
    world.step(1.0 / 60);
    world.step(1.0 / 60);
    for (const char* line : {"Faulty: Thrower.Start threw: bad start", "Faulty: Thrower.Update threw: bad update",
                             "Faulty: Thrower.Boom threw: bad method", "A routine threw: bad routine"})
        EXPECT_TRUE(Log::contains(line, LogLevel::Error)) << line;
    // The count goes up before the throw. Three therefore means that neither the failed Start nor
    // the failed first Update took the component out of the following frames.
    EXPECT_EQ(t->updates, 3);
    // This probe was made after the faulty component. An exception that left the frame early would
    // cost it an Update.
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "After.Update"), 3);
    (void)after;
}

TEST_F(EngineTest, CallBackOrderOnCreationAndFirstFrame) {
    Probe* a = probe("A");
    // No frame has run yet: waking and enabling belong to AddComponent, while Start waits for the
    // first step.
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    world.step(1.0 / 60);
    world.step(1.0 / 60);
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));

    // An object switched off gets nothing until it is switched on; it wakes once only.
    Probe::journal().clear();
    GameObject* off = world.createObject("B");
    // Switched off before the component is added, so that even Awake is held back.
    off->SetActive(false);
    off->AddComponent<Probe>();
    world.step(1.0 / 60);
    EXPECT_TRUE(only("B.").empty());
    off->SetActive(true);
    off->SetActive(false);
    off->SetActive(true);
    // Awake comes with the first switching on only, OnEnable with both. Start is missing because
    // no frame has run since.
    EXPECT_EQ(only("B."), (std::vector<std::string>{"B.Awake", "B.OnEnable", "B.OnDisable", "B.OnEnable"}));

    // A disabled component wakes with its object but is not enabled or updated.
    Probe::journal().clear();
    a->setEnabled(false);
    world.step(1.0 / 60);
    EXPECT_EQ(only("A."), (std::vector<std::string>{"A.OnDisable"}));
}

// Switches its own object off while waking, as a panel that starts hidden does.
class HidesOnWake : public Component {
    SCRUB_COMPONENT(HidesOnWake)
protected:
    void Awake() override {
        note("Awake");
        // Runs in the middle of the engine's own switching on, which must look at the active state
        // again before it goes on to OnEnable.
        gameObject().SetActive(false);
    }
    void OnEnable() override { note("OnEnable"); }

private:
    void note(const char* what) { Probe::journal().push_back(gameObject().name() + "." + what); }
};
SCRUB_DEFINE_COMPONENT(HidesOnWake, Component, nullptr)

TEST_F(EngineTest, AnAwakeThatSwitchesItsObjectOffPreventsOnEnableOnEveryWayOfWaking) {
    // A sleeping object can wake because its parent is switched on or because it moves out from
    // under a parent that is off. Both ways must keep the same order.
    for (const char* way : {"SetActive", "setParent"}) {
        SCOPED_TRACE(way);
        Probe::journal().clear();
        GameObject* parked = world.createObject("Parked");
        parked->SetActive(false);
        GameObject* o = world.createObject("C", parked);
        o->AddComponent<HidesOnWake>();
        if (std::string(way) == "SetActive") parked->SetActive(true);
        else o->setParent(nullptr);
        EXPECT_FALSE(o->activeSelf());
        // There is no OnDisable either, since the component was never enabled.
        EXPECT_EQ(only("C."), (std::vector<std::string>{"C.Awake"}));
        o->SetActive(true);
        EXPECT_EQ(only("C."), (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
        // After SetActive the object is still a child of parked, after setParent it is at the top.
        // Destroying both clears up either way.
        world.Destroy(parked);
        world.Destroy(o);
        // Carries out the destruction without moving time on.
        world.step(0);
    }
}

TEST_F(EngineTest, InvocationsRunWhileSwitchedOffButNotAfterDestruction) {
    Probe* a = probe("A");
    Probe* b = probe("B");
    a->Invoke("Ping", 0.5);
    b->Invoke("Ping", 0.5);
    // Switching an object off leaves its pending calls running, unlike its routines. Destroying
    // the component drops them, so B never answers.
    a->gameObject().SetActive(false);
    world.Destroy(b);
    world.runSeconds(1);
    EXPECT_EQ(only("Ping"), (std::vector<std::string>{"A.Ping"}));

    Probe::journal().clear();
    // A's object is still switched off here, so the repeating calls also run without it being
    // active. The fourth would come at 1.25, after the 1.05 seconds are over.
    a->InvokeRepeating("Tick", 0.5, 0.25);
    world.runSeconds(1.05);
    EXPECT_EQ(only("Tick").size(), 3u);  // at 0.5, 0.75 and 1.0
    a->CancelInvoke("Tick");
    world.runSeconds(1);
    EXPECT_EQ(only("Tick").size(), 3u);

    // The unknown name is reported by Invoke itself; no frame runs before the log is checked.
    a->Invoke("NoSuchMethod", 0.1);
    EXPECT_TRUE(Log::contains("NoSuchMethod", LogLevel::Error));
}

TEST_F(EngineTest, RoutinesWaitAndStopWhenTheObjectIsSwitchedOff) {
    auto* w = world.createObject("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->everySecond());
    w->StartCoroutine(w->everyFrame());
    w->StartCoroutine(w->atEnd());
    world.runFrames(150);  // 2.5 s
    // Only two whole seconds fit into 2.5, and the third wait is still open when the object is
    // switched off.
    EXPECT_EQ(w->seconds, 2);
    EXPECT_EQ(w->frames, 150);
    EXPECT_EQ(w->ends, 150);
    // No frame runs between off and on, and still the routines are gone: switching on again does
    // not start them anew, so the counters stand still from here.
    w->gameObject().SetActive(false);
    w->gameObject().SetActive(true);
    world.runFrames(120);
    EXPECT_EQ(w->seconds, 2);
    EXPECT_EQ(w->frames, 150);
    EXPECT_EQ(w->ends, 150);
}

TEST_F(EngineTest, TimeScaleZeroFreezesDelaysAndRoutineWaits) {
    Probe* a = probe("A");
    auto* w = a->gameObject().AddComponent<Waiter>();
    w->StartCoroutine(w->everySecond());
    a->Invoke("Ping", 0.5);
    world.setTimeScale(0);
    // The three seconds pass in unscaled time only. Delays and Seconds waits follow scaled time,
    // which stands still at scale 0.
    world.runSeconds(3);
    EXPECT_TRUE(only("Ping").empty());
    EXPECT_EQ(w->seconds, 0);
    EXPECT_GT(world.unscaledTime(), 2.9);
    world.setTimeScale(1);
    // The waits begin to run down only now. The little over one second keeps rounding from leaving
    // the one-second wait just short.
    world.runSeconds(1.02);
    EXPECT_EQ(only("Ping").size(), 1u);
    EXPECT_EQ(w->seconds, 1);
}

// A second world alive beside the first (a newer one, at another time) changes nothing of the
// first: its routines wait in its own time, its references find its objects, its slots are its own.
TEST_F(EngineTest, AWorldBesideAnotherKeepsItsOwnTimeReferencesAndSlots) {
    // The other world is the newer one and already five seconds on, so a clock or a current world
    // shared by both would show in the counts and look-ups below.
    World other;
    other.runSeconds(5);
    auto* w = world.createObject("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->everySecond());
    world.runSeconds(2.5);
    EXPECT_EQ(w->seconds, 2);

    Probe* mine = probe("Mine");
    Probe* theirs = other.createObject("Theirs")->AddComponent<Probe>();
    const Ref<Probe> toMine(mine), toTheirs(theirs);
    EXPECT_EQ(toMine.get(), mine);
    EXPECT_EQ(toTheirs.get(), theirs);
    EXPECT_EQ(ObjRef(&mine->gameObject()).get(), &mine->gameObject());

    // Having a Probe in the world does not fill the slot; that takes fillSlot or a search.
    EXPECT_EQ(world.slotted<Probe>(), nullptr);
    world.fillSlot(mine);
    EXPECT_EQ(world.slotted<Probe>(), mine);
    EXPECT_EQ(other.slotted<Probe>(), nullptr);
    // With an empty slot this searches the world and keeps what it found, so the plain slotted
    // call on the next line answers too.
    EXPECT_EQ(other.slottedOrFound<Probe>(), theirs);
    EXPECT_EQ(other.slotted<Probe>(), theirs);
    world.Destroy(&mine->gameObject());
    world.step(1.0 / 60);
    // Nobody empties the slot by hand. It must not go on pointing to a destroyed component, and
    // the reference turns null in the same way.
    EXPECT_EQ(world.slotted<Probe>(), nullptr);
    EXPECT_EQ(toMine.get(), nullptr);
    EXPECT_EQ(toTheirs.get(), theirs);
}

TEST_F(EngineTest, MessagesGoUpToAncestorsAndBroadcastSkipsInactive) {
    Probe* top = probe("Top");
    Probe* mid = probe("Mid", &top->gameObject());
    Probe* leaf = probe("Leaf", &mid->gameObject());
    Probe* off = probe("Off", &top->gameObject());
    off->gameObject().SetActive(false);
    Probe::journal().clear();

    mid->gameObject().SendMessageUpwards("Ping", std::int32_t{7});
    // The receiver itself comes first, then its parent. Leaf lies below Mid and Off beside it, so
    // neither is on the way up.
    EXPECT_EQ(only("Ping"), (std::vector<std::string>{"Mid.Ping", "Top.Ping"}));
    leaf->gameObject().SendMessageUpwards("NobodyAnswers");  // not an error
    EXPECT_FALSE(Log::contains("NobodyAnswers"));

    Probe::journal().clear();
    world.Broadcast("Ping");
    EXPECT_EQ(only("Ping"), (std::vector<std::string>{"Top.Ping", "Mid.Ping", "Leaf.Ping"}));

    // The broadcast to all reaches the switched-off too, but not an object on its way out.
    Probe* going = probe("Going", &top->gameObject());
    // Destroy only marks the object, and no step follows. It is still in the tree during the
    // broadcast and has to be passed over because of its mark.
    world.Destroy(&going->gameObject());
    Probe::journal().clear();
    world.BroadcastToAll("Ping");
    EXPECT_EQ(only("Ping"), (std::vector<std::string>{"Top.Ping", "Mid.Ping", "Leaf.Ping", "Off.Ping"}));
}

TEST_F(EngineTest, DestructionHappensAtTheEndOfTheFrame) {
    Probe* a = probe("A");
    probe("Child", &a->gameObject());
    world.step(1.0 / 60);
    Probe::journal().clear();
    world.Destroy(&a->gameObject());
    // Until the frame ends a destroyed object can still be found by its path and has had no
    // OnDestroy.
    EXPECT_NE(world.find("/A"), nullptr);
    EXPECT_TRUE(only("OnDestroy").empty());
    ObjRef ref(&a->gameObject());
    world.step(1.0 / 60);
    EXPECT_EQ(world.find("/A"), nullptr);
    EXPECT_FALSE(ref);
    // The filter OnD catches both OnDisable and OnDestroy. The whole subtree is disabled before
    // the first of it is destroyed, with parents before children.
    EXPECT_EQ(only("OnD"),
              (std::vector<std::string>{"A.OnDisable", "Child.OnDisable", "A.OnDestroy", "Child.OnDestroy"}));
    // Marked objects are skipped by the frame that marked them.
    EXPECT_TRUE(only("A.Update").empty());
}

// Destroys another object from its own destroy call-back.
class Dominoes : public Component {
    SCRUB_COMPONENT(Dominoes)
public:
    // A checked reference and not a plain pointer: the target may be gone by the time the
    // call-back runs, and get then gives null.
    ObjRef next;

protected:
    void OnDestroy() override {
        if (GameObject* n = next.get()) world().Destroy(n);
    }
};
SCRUB_DEFINE_COMPONENT(Dominoes, Component, nullptr)

TEST_F(EngineTest, DestroyingFromADestroyCallBackIsSafeWhenTheTargetGoesWithItsParent) {
    GameObject* a = world.createObject("A");
    GameObject* b = world.createObject("B");
    GameObject* childOfB = world.createObject("C", b);
    // C goes down with B in the same frame, and A's call-back marks it for itself as well. The
    // engine must cope with both without destroying it twice.
    a->AddComponent<Dominoes>()->next = childOfB;
    world.Destroy(a);
    world.Destroy(b);
    world.step(1.0 / 60);
    EXPECT_EQ(world.find("/A"), nullptr);
    EXPECT_EQ(world.find("/B"), nullptr);
}

TEST_F(EngineTest, QuitCallsQuitThenDestroy) {
    probe("A");
    world.shutdown();
    // There is no Start, because no frame has run. Every Quit belongs before the call-backs of the
    // destruction.
    EXPECT_EQ(Probe::journal(),
              (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Quit", "A.OnDisable", "A.OnDestroy"}));
}

// Notes what its object sees of its parent's children when it is switched off and destroyed, and
// may act on the scene from its destroy call-back.
class Onlooker : public Component {
    SCRUB_COMPONENT(Onlooker)
public:
    // Set by a test to act on the scene from inside OnDestroy; left empty, the component only
    // takes notes.
    std::function<void(Onlooker&)> onDestroy;
    static std::string childNames(const GameObject& o) {
        std::string s;
        for (auto& c : o.children()) s += (s.empty() ? "" : " ") + c->name();
        return s;
    }

protected:
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override {
        note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }

private:
    void note(const char* what) {
        // Reads the parent's list and the own index at the moment of the call, so a stale index
        // shows up next to the list. For an object at the top the parent is the world's root.
        GameObject& o = gameObject();
        Probe::journal().push_back(o.name() + "." + what + " [" + childNames(*o.parent()) + "] @" +
                                   std::to_string(o.siblingIndex()));
    }
};
SCRUB_DEFINE_COMPONENT(Onlooker, Component, nullptr)

struct SiblingsCase {
    const char* what;
    std::vector<int> destroyed;  // in this order, in one frame
    // The complete journal of the frame, so a call-back of an item that stays would also make the
    // case fail.
    std::vector<std::string> seen;
    const char* left;
};

TEST_F(EngineTest, SiblingsDestroyedInOneFrameSeeTheEarlierOnesGone) {
    // In the second case c4 still sees all five and itself at 4. It is out of the list before c1's
    // turn, so c1 sees c0 to c3 and itself at 1.
    const std::vector<SiblingsCase> cases = {
        {"first to last",
         {0, 1, 2},
         {"c0.OnDisable [c0 c1 c2 c3 c4] @0", "c0.OnDestroy [c0 c1 c2 c3 c4] @0", "c1.OnDisable [c1 c2 c3 c4] @0",
          "c1.OnDestroy [c1 c2 c3 c4] @0", "c2.OnDisable [c2 c3 c4] @0", "c2.OnDestroy [c2 c3 c4] @0"},
         "c3 c4"},
        {"last to first, with gaps",
         {4, 1},
         {"c4.OnDisable [c0 c1 c2 c3 c4] @4", "c4.OnDestroy [c0 c1 c2 c3 c4] @4", "c1.OnDisable [c0 c1 c2 c3] @1",
          "c1.OnDestroy [c0 c1 c2 c3] @1"},
         "c0 c2 c3"},
        {"all, middle first",
         {2, 0, 4, 3, 1},
         {"c2.OnDisable [c0 c1 c2 c3 c4] @2", "c2.OnDestroy [c0 c1 c2 c3 c4] @2", "c0.OnDisable [c0 c1 c3 c4] @0",
          "c0.OnDestroy [c0 c1 c3 c4] @0", "c4.OnDisable [c1 c3 c4] @2", "c4.OnDestroy [c1 c3 c4] @2",
          "c3.OnDisable [c1 c3] @1", "c3.OnDestroy [c1 c3] @1", "c1.OnDisable [c1] @0", "c1.OnDestroy [c1] @0"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Probe::journal().clear();
        GameObject* list = world.createObject("L");
        std::vector<GameObject*> items;
        for (int i = 0; i < 5; ++i) {
            items.push_back(world.createObject("c" + std::to_string(i), list));
            items.back()->AddComponent<Onlooker>();
        }
        // The order of these calls is the order of destruction, whatever the places in the list.
        for (int i : c.destroyed) world.Destroy(items[std::size_t(i)]);
        world.step(1.0 / 60);
        EXPECT_EQ(Probe::journal(), c.seen);
        EXPECT_EQ(Onlooker::childNames(*list), c.left);
        // After the gaps are closed each index must again equal the place in the list, as later
        // look-ups rely on it.
        for (std::size_t i = 0; i < list->childCount(); ++i) EXPECT_EQ(list->child(i)->siblingIndex(), i);
        // Children added after the gaps are found at the end, in order.
        world.createObject("new", list);
        EXPECT_EQ(list->child(list->childCount() - 1)->name(), "new");
        EXPECT_EQ(list->find("new")->siblingIndex(), list->childCount() - 1);
        // Takes the rest away so that the next case starts with a single L. What the remaining
        // items write is dropped by the clear at the top of the loop.
        world.Destroy(list);
        world.step(1.0 / 60);
    }
}

TEST_F(EngineTest, ShutdownDestroysTopObjectsInOrderEachSeeingTheRestStill) {
    // All three are active at the top, so each one's notes list the root's children. An object is
    // still in that list during its own call-back and out of it before the next one's.
    for (const char* name : {"A", "B", "C"}) world.createObject(name)->AddComponent<Onlooker>();
    Probe::journal().clear();
    world.shutdown();
    EXPECT_EQ(only("OnDestroy"),
              (std::vector<std::string>{"A.OnDestroy [A B C] @0", "B.OnDestroy [B C] @0", "C.OnDestroy [C] @0"}));
    EXPECT_EQ(world.root().childCount(), 0u);
}

// What a destroy call-back does to the scene holds, whether it adds, moves or destroys; whatever
// ends up destroyed has had its destroy call-back, and nothing else has.
TEST_F(EngineTest, DestroyCallBacksMayAddMoveAndDestroyObjects) {
    struct Case {
        const char* what;
        std::function<void(Onlooker&)> act;  // run by c1's destroy call-back; c1 (with its child k) and c3 go
        const char* left;  // what L keeps
        const char* moved;  // what M holds
    };
    auto at = [](Onlooker& o, const char* path) { return o.world().find(path); };
    // Being marked, or lying under a dying object, decides an object's fate. So c3 and k still go
    // after a move to M, a survivor moved under c1 goes with it, and only the unmarked c2 arrives
    // in M for good.
    const std::vector<Case> cases = {
        {"adds a sibling", [](Onlooker& o) { o.world().createObject("new", o.gameObject().parent()); }, "c0 c2 new", ""},
        {"adds a child to itself",
         [](Onlooker& o) { o.world().createObject("new", &o.gameObject())->AddComponent<Onlooker>(); }, "c0 c2", ""},
        {"moves a survivor away", [&](Onlooker& o) { at(o, "/L/c2")->setParent(at(o, "/M")); }, "c0", "c2"},
        {"moves a doomed sibling away", [&](Onlooker& o) { at(o, "/L/c3")->setParent(at(o, "/M")); }, "c0 c2", ""},
        {"moves its dying child away", [&](Onlooker& o) { o.gameObject().child(0)->setParent(at(o, "/M")); }, "c0 c2",
         ""},
        {"moves a survivor under itself", [&](Onlooker& o) { at(o, "/L/c2")->setParent(&o.gameObject()); }, "c0", ""},
        {"destroys a survivor", [&](Onlooker& o) { o.world().Destroy(at(o, "/L/c0")); }, "c2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Probe::journal().clear();
        GameObject* list = world.createObject("L");
        GameObject* other = world.createObject("M");
        // References instead of pointers, since some of the objects no longer exist after the
        // step.
        std::vector<std::pair<std::string, ObjRef>> tracked;
        for (int i = 0; i < 4; ++i) {
            GameObject* item = world.createObject("c" + std::to_string(i), list);
            item->AddComponent<Onlooker>();
            tracked.emplace_back(item->name(), ObjRef(item));
        }
        GameObject* c1 = list->child(1);
        GameObject* k = world.createObject("k", c1);
        k->AddComponent<Onlooker>();
        tracked.emplace_back("k", ObjRef(k));
        c1->GetComponent<Onlooker>()->onDestroy = c.act;
        // c1 is marked before c3, so its call-back runs while c3 is still in the list and can be
        // moved.
        world.Destroy(c1);
        // c1 is only marked and keeps its place, so child 3 is still c3.
        world.Destroy(list->child(3));
        world.step(1.0 / 60);
        EXPECT_EQ(Onlooker::childNames(*list), c.left);
        EXPECT_EQ(Onlooker::childNames(*other), c.moved);
        for (GameObject* g : {list, other})
            for (std::size_t i = 0; i < g->childCount(); ++i) EXPECT_EQ(g->child(i)->siblingIndex(), i);
        // The two sides are equal only if an object either lives and had no OnDestroy, or is gone
        // and had one. A silent loss and a call-back for a survivor both fail.
        for (auto& [name, ref] : tracked) EXPECT_EQ(only(name + ".OnDestroy").empty(), bool(ref.get())) << name;
        // The object added here did not exist when the others were tracked, so it is checked by
        // its journal line: it must go with c1 after exactly one call-back.
        if (std::string(c.what) == "adds a child to itself") {
            EXPECT_EQ(only("new.OnDestroy").size(), 1u);
        }
        world.Destroy(list);
        world.Destroy(other);
        world.step(1.0 / 60);
    }
}

TEST_F(EngineTest, TriggersEnterOnceStayEveryStep) {
    // Puts a probe and a 100 by 100 box on a new object. Boxes overlap when their centres are at
    // most 100 apart in both x and y.
    auto collider = [&](const std::string& name, Vec3 pos, bool trigger) {
        Probe* p = probe(name);
        p->gameObject().localPosition = pos;
        auto* c = p->gameObject().AddComponent<BoxCollider>();
        c->size = {100, 100, 10};
        c->isTrigger = trigger;
        return c;
    };
    BoxCollider* a = collider("A", {0, 0, 0}, true);
    BoxCollider* b = collider("B", {50, 50, 0}, false);
    BoxCollider* far = collider("Far", {500, 0, 0}, true);
    BoxCollider* solidA = collider("S1", {0, 300, 0}, false);
    collider("S2", {10, 300, 0}, false);  // neither is a trigger
    (void)far;
    (void)solidA;
    Probe::journal().clear();
    world.runFrames(6);  // 0.1 s = 5 physics steps
    // Both sides are told of the contact, also B, which is no trigger itself; one trigger in the
    // pair is enough.
    EXPECT_EQ(only("Enter"), (std::vector<std::string>{"A.Enter:B", "B.Enter:A"}));
    // The first of the five steps brings Enter, the other four bring Stay.
    EXPECT_EQ(only("A.Stay:B").size(), 4u);
    EXPECT_TRUE(only("Far").empty() || only("Far.Enter").empty());
    EXPECT_TRUE(only("S1.Enter").empty());

    // Disabled collider or inactive object: no contact; back again: enter anew.
    Probe::journal().clear();
    b->setEnabled(false);
    world.runFrames(6);
    EXPECT_TRUE(only("Stay").empty());
    b->setEnabled(true);
    // B is back on, but now A's object is off, so the pair still cannot meet.
    a->gameObject().SetActive(false);
    world.runFrames(6);
    EXPECT_TRUE(only("Enter").empty());
    a->gameObject().SetActive(true);
    // Two frames last 1/30 second, enough for a physics step. The overlap was there before, but
    // the break makes it count as a new contact.
    world.runFrames(2);
    EXPECT_EQ(only("A.Enter:B").size(), 1u);

    // Moving apart ends the contact.
    Probe::journal().clear();
    b->gameObject().localPosition = {1000, 1000, 0};
    world.runFrames(6);
    EXPECT_TRUE(only("Stay").empty());
}

// Switches its own collider off when something enters it, as a bacterium does when it is hit.
class OneHit : public Component {
    SCRUB_COMPONENT(OneHit)
public:
    // Counts the contacts delivered, including those of a step in which the collider has already
    // been switched off.
    int hits = 0;

protected:
    void OnTriggerEnter(BoxCollider&) override {
        ++hits;
        gameObject().GetComponent<BoxCollider>()->setEnabled(false);
    }
};
SCRUB_DEFINE_COMPONENT(OneHit, Component, nullptr)

TEST_F(EngineTest, ACollidersSwitchTakesEffectOnTheNextPhysicsStep) {
    // Two triggers over one target that switches its collider off on its first contact.
    auto box = [&](const std::string& name, Vec3 pos) {
        GameObject* o = world.createObject(name);
        o->localPosition = pos;
        // isTrigger keeps its default. The contacts expected below need a trigger in each pair, so
        // the test relies on that default being on.
        o->AddComponent<BoxCollider>()->size = {100, 100, 10};
        return o;
    };
    GameObject* target = box("Target", {0, 0, 0});
    auto* hit = target->AddComponent<OneHit>();
    // Left covers x from -90 to 10 and Right from -10 to 90, so both overlap the target's -50 to
    // 50. They also overlap each other, which is why the checks name Target.
    box("Left", {-40, 0, 0})->AddComponent<Probe>();
    box("Right", {40, 0, 0})->AddComponent<Probe>();
    world.runFrames(2);  // one physics step
    // Both pairs of that step were delivered to both sides, though the first switched it off.
    EXPECT_EQ(hit->hits, 2);
    EXPECT_EQ(only("Left.Enter:Target").size(), 1u);
    EXPECT_EQ(only("Right.Enter:Target").size(), 1u);
    world.runFrames(12);
    // With the collider off, the later steps find no pair: there are no new hits and the old
    // contacts do not turn into Stay.
    EXPECT_EQ(hit->hits, 2);
    EXPECT_TRUE(only("Stay:Target").empty());

    // Switched on again from outside: detected from the next step on, as a new contact.
    target->GetComponent<BoxCollider>()->setEnabled(true);
    Probe::journal().clear();
    world.runFrames(2);
    // The first step after switching on delivers two new contacts, and the first of them switches
    // the collider off again: 2 + 2 = 4.
    EXPECT_EQ(hit->hits, 4);
    EXPECT_EQ(only("Left.Enter:Target").size(), 1u);
}

TEST_F(EngineTest, NoTriggerOrPressReachesAComponentBeforeItsFirstFrameSetUp) {
    // An object switched on in the frame's input phase, already overlapping a trigger: its first
    // call-back of that frame's physics step must come after its Start.
    Probe* fixed = probe("Fixed");
    fixed->gameObject().AddComponent<BoxCollider>()->size = {100, 100, 10};
    GameObject* late = world.createObject("Late");
    late->SetActive(false);
    // Two probes, one added before the collider and one after it, so that the place among the
    // components cannot decide who is set up in time.
    late->AddComponent<Probe>();
    late->AddComponent<BoxCollider>()->size = {100, 100, 10};
    late->AddComponent<Probe>();
    world.runFrames(3);
    Probe::journal().clear();
    // Runs in the input phase of every frame. Only the first call changes anything, as switching
    // on an active object does not wake it again.
    world.inputHandler = [&](const std::vector<InputEvent>&) { late->SetActive(true); };
    world.runFrames(2);
    // The handler holds a reference to a local variable of this test, so it is taken away as soon
    // as it has done its work.
    world.inputHandler = nullptr;
    auto lateCalls = only("Late.");
    ASSERT_GE(lateCalls.size(), 6u);
    // Both probes of the object are set up before either gets its contact.
    EXPECT_EQ(std::vector<std::string>(lateCalls.begin(), lateCalls.begin() + 6),
              (std::vector<std::string>{"Late.Awake", "Late.OnEnable", "Late.Awake", "Late.OnEnable", "Late.Start",
                                        "Late.Start"}));
    EXPECT_EQ(lateCalls[6], "Late.Enter:Fixed");
    EXPECT_EQ(only("Late.Start").size(), 2u);
}

TEST_F(EngineTest, TriggerPairsMatchAllPairsTestingOnAMixedLayout) {
    // The fixed seed gives the same layout on every run, so a failure can be repeated.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-600, 600), size(5, 120);
    std::vector<BoxCollider*> all;
    for (int i = 0; i < 300; ++i) {
        GameObject* o = world.createObject("c" + std::to_string(i));
        o->localPosition = {pos(rng), pos(rng), 0};
        auto* c = o->AddComponent<BoxCollider>();
        // Some tall and some wide boxes, so pairs share several strips.
        c->size = {size(rng) * (i % 7 == 0 ? 6 : 1), size(rng) * (i % 5 == 0 ? 8 : 1), 1};
        // Every third box is solid. Pairs of two solid boxes must not be reported, even where they
        // overlap.
        c->isTrigger = i % 3 != 0;
        all.push_back(c);
    }
    for (int round = 0; round < 4; ++round) {
        if (round >= 2) {
            // Colliders come and go between steps: the kept orders must follow.
            std::set<BoxCollider*> gone;
            // Starts at the round's number and takes every fifth, so the gaps are spread over the
            // whole list.
            for (std::size_t i = round; i < all.size(); i += 5) {
                world.Destroy(&all[i]->gameObject());
                gone.insert(all[i]);
            }
            // Destruction needs a step to take effect; without it the detector would still hold
            // the boxes that the expected set leaves out. After it the pointers in gone may only
            // be compared, not followed.
            world.step(1.0 / 60);
            std::erase_if(all, [&](BoxCollider* c) { return gone.count(c) > 0; });
            for (int k = 0; k < 20; ++k) {
                GameObject* o = world.createObject("n" + std::to_string(round) + "_" + std::to_string(k));
                o->localPosition = {pos(rng), pos(rng), 0};
                auto* c = o->AddComponent<BoxCollider>();
                c->size = {size(rng), size(rng), 1};
                all.push_back(c);
            }
        }
        // Each pair is stored with the smaller id first, so it does not matter which of the two
        // the detector names first.
        std::set<std::pair<ComponentId, ComponentId>> expected, found;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                auto a = all[i]->worldBox(), b = all[j]->worldBox();
                // Boxes that only touch count as overlapping, hence <= and not <. Depth plays no
                // part: z is not compared.
                bool overlap = a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
                if (overlap && (all[i]->isTrigger || all[j]->isTrigger))
                    expected.insert(std::minmax(all[i]->id(), all[j]->id()));
            }
        for (auto& c : world.triggers().detect()) {
            // insert says false if the pair is already there. The set alone would hide a pair
            // found twice, for instance once in each strip that both boxes share.
            bool fresh = found.insert(std::minmax(c.a->id(), c.b->id())).second;
            EXPECT_TRUE(fresh) << "a pair was reported twice";
        }
        EXPECT_EQ(found, expected) << "round " << round;
        for (auto* c : all) c->gameObject().localPosition.x += 7;  // move a little: the kept order is nearly right
    }
}

// Asked between steps, the query sees where things stand now, as the next detection will: a box
// moved onto the asker since the last step counts, one moved off does not.
TEST_F(EngineTest, AnOverlapQueryAnswersWithTheMovesSinceTheLastStep) {
    auto box = [&](const std::string& name, Vec3 pos, bool trigger) {
        GameObject* o = world.createObject(name);
        o->localPosition = pos;
        auto* c = o->AddComponent<BoxCollider>();
        c->size = {100, 100, 10};
        c->isTrigger = trigger;
        return c;
    };
    // All boxes are 100 wide, so the asker covers -50 to 50 on both axes. At first Solid, Leaving,
    // Off and Hidden lie over it and Arriving is far away.
    BoxCollider* asker = box("Asker", {0, 0, 0}, true);
    BoxCollider* solid = box("Solid", {60, 0, 0}, false);
    BoxCollider* arriving = box("Arriving", {500, 0, 0}, false);
    BoxCollider* leaving = box("Leaving", {0, 60, 0}, true);
    BoxCollider* off = box("Off", {-30, 0, 0}, true);
    BoxCollider* hidden = box("Hidden", {0, -30, 0}, true);
    box("Edge", {100, 100, 0}, false);  // corners touching count, as in the step
    BoxCollider* own = asker->gameObject().AddComponent<BoxCollider>();  // its own object's: never
    // Wide enough to cover every box near the asker, so it would be in the asker's answer if
    // colliders of the same object were not left out.
    own->size = {1000, 1000, 10};
    off->setEnabled(false);
    hidden->gameObject().SetActive(false);
    // Lets a physics step record the contacts of the old places, which the moves below make out of
    // date.
    world.runFrames(2);

    auto ids = [](const std::vector<BoxCollider*>& cs) {
        std::vector<std::string> names;
        for (BoxCollider* c : cs) names.push_back(c->gameObject().name());
        return names;
    };
    arriving->gameObject().localPosition = {40, 40, 0};
    leaving->gameObject().localPosition = {0, 500, 0};
    // In the order the boxes were made. The lists are compared as they are, so the order counts as
    // well as the names.
    const std::vector<std::string> now{"Solid", "Arriving", "Edge"};
    EXPECT_EQ(ids(world.triggers().overlapping(*asker)), now);
    // touching answers from the contacts of the last step, overlapping from the present places, so
    // the two differ until the next step.
    EXPECT_FALSE(world.triggers().touching(*asker, *arriving));  // the last step had not seen it

    // The same pairs as the step then finds for the asker.
    std::vector<std::string> stepped;
    // The asker may be on either side of a pair, so the other side is the one to note.
    for (const auto& c : world.triggers().detect())
        if (c.a == asker || c.b == asker) stepped.push_back((c.a == asker ? c.b : c.a)->gameObject().name());
    EXPECT_EQ(stepped, now);

    // Two solid boxes do not meet, and a switched-off asker meets nothing.
    EXPECT_EQ(world.triggers().overlapping(*solid), (std::vector<BoxCollider*>{asker, own}));
    asker->setEnabled(false);
    EXPECT_TRUE(world.triggers().overlapping(*asker).empty());
}

TEST(BlockPoolTest, BlocksAreDisjointAlignedInOrderAndReused) {
    BlockPool pool;
    struct Block {
        unsigned char* p;
        std::size_t size;
    };
    std::vector<Block> blocks;
    // A mix of small, odd and large sizes. Those above kLargest are checked for alignment and
    // overwriting only, not for order or reuse.
    const std::size_t sizes[] = {1, 16, 24, 40, 64, 72, 136, 200, 1000, 1024, 5000};
    for (int round = 0; round < 50; ++round)
        for (std::size_t size : sizes) {
            auto* p = static_cast<unsigned char*>(pool.allocate(size));
            // Blocks of 64 bytes or more must start at a multiple of 64; smaller ones are not held
            // to that.
            if (size >= 64) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u) << size;
            }
            // A scene built in one go lies in memory in the order it was made.
            for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
                if (it->size == size) {
                    if (size <= BlockPool::kLargest) {
                        EXPECT_GT(p, it->p) << size;
                    }
                    break;
                }
            // Fills the block with the low byte of its number. Blocks made one after the other get
            // different bytes, so writing over a neighbour shows in the later check.
            std::memset(p, int(blocks.size() & 0xff), size);
            blocks.push_back({p, size});
        }
    auto intact = [&](std::size_t i) {
        for (std::size_t k = 0; k < blocks[i].size; ++k)
            if (blocks[i].p[k] != (i & 0xff)) return false;
        return true;
    };
    for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_TRUE(intact(i)) << "block " << i << " was overwritten";
    // Every other block freed, then as many asked for again: the freed ones come back.
    std::set<unsigned char*> freed;
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        // The size goes back with the pointer and must be the one that was asked for.
        pool.deallocate(blocks[i].p, blocks[i].size);
        if (blocks[i].size <= BlockPool::kLargest) freed.insert(blocks[i].p);
    }
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        blocks[i].p = static_cast<unsigned char*>(pool.allocate(blocks[i].size));
        if (blocks[i].size <= BlockPool::kLargest) {
            // As many blocks of each size are asked for as were freed, so the pool must hand out
            // freed memory and not fresh memory.
            EXPECT_TRUE(freed.count(blocks[i].p)) << blocks[i].size;
        }
        // Writes the same pattern as before, so the last check covers the reused blocks and the
        // ones that were kept.
        std::memset(blocks[i].p, int(i & 0xff), blocks[i].size);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_TRUE(intact(i)) << "block " << i << " was overwritten";
    for (auto& b : blocks) pool.deallocate(b.p, b.size);
}

TEST_F(EngineTest, TransformsComposeThroughParents) {
    GameObject* p = world.createObject("P");
    p->localPosition = {100, 0, 0};
    p->localScale = {2, 2, 1};
    p->localRotation.z = 90;
    GameObject* c = world.createObject("C", p);
    c->localPosition = {10, 0, 0};
    // Scale, then turn, then shift: 10 becomes 20, the quarter turn takes (20, 0) to (0, 20), and
    // the parent's place makes it (100, 20).
    Vec3 wp = c->position();
    EXPECT_NEAR(wp.x, 100, 1e-3);
    EXPECT_NEAR(wp.y, 20, 1e-3);
    // Takes a place in the world, so the local position has to be worked back through the parent's
    // shift, turn and scale.
    c->setPosition({0, 0, 0});
    EXPECT_NEAR(c->position().x, 0, 1e-3);
    EXPECT_NEAR(c->position().y, 0, 1e-3);
    // With true the object keeps its place in the world. Without a parent the local values are the
    // world's, so the scale of 2 it had from P becomes its own.
    c->setParent(nullptr, true);
    EXPECT_NEAR(c->localPosition.x, 0, 1e-3);
    EXPECT_NEAR(c->localScale.x, 2, 1e-4);
}

}  // namespace
