/*
 * Runs a scene frame by frame and controls when its objects come and go. step() takes queued input
 * through handlers, fixed steps, Start, Update, timed calls, routines and rendering, and frees
 * destroyed things last. Objects and components are entered in id tables, and work that spans a
 * call-back holds ids and looks them up again, because game code may change the tree at that
 * point. Tree changes only mark the per-frame lists as stale, and they are rebuilt at fixed points
 * between passes. Destroy() likewise only queues, so raw pointers in those lists last until
 * destroyPending() runs.
 */
#include "engine/world.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "engine/audio.hpp"
#include "engine/physics.hpp"
#include "engine/registry.hpp"
#include "services/prefs.hpp"

namespace scrub {
namespace {
// Ids are unique across worlds so a reference kept from an old world never finds a new object;
// a reference (Ref, ObjRef) is an id alone, so it is looked up in every live world.
std::uint32_t g_nextId = 1;

// Walks the tree from root in hierarchy order, passing over every object `enter` turns away
// together with what is below it; stops at the first object `visit` returns true for and
// returns it (null when none does).
template <class Enter, class Visit>
GameObject* walk(GameObject& root, Enter enter, Visit visit) {
    // Children go on in reverse, so the first child is popped first and its whole subtree comes
    // before its sibling: a root with A (holding A1) and B is visited as root, A, A1, B. The stack
    // holds raw pointers, so `enter` and `visit` must not free objects.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!enter(*o)) continue;
        if (visit(*o)) return o;
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (*it) stack.push_back(it->get());
    }
    return nullptr;
}

bool active(const GameObject& o) { return o.activeInHierarchy(); }
bool activeAndStaying(const GameObject& o) { return o.activeInHierarchy() && !o.dying(); }
// A function-local static is built on first use, so a world constructed during static
// initialisation still finds the list ready.
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
}  // namespace

// The root has no parent to take its active state from, so it is set by hand; createObject()
// copies it down to the objects made below it.
World::World() : m_triggers(std::make_unique<TriggerSystem>()) {
    services.m_world = this;
    liveWorlds().push_back(this);
    m_root = std::make_unique<GameObject>(*this, "");
    m_root->m_activeInHierarchy = true;
}

// Routine frames go before the objects, since their locals may refer to them. The world leaves the
// live list last, so ids can still be looked up through lookupInAny() while the tree is torn down.
// The quit call-backs are not made here; they belong to shutdown(), which has to be called
// beforehand.
World::~World() {
    m_shuttingDown = true;
    for (auto& e : m_routines)
        if (e.handle) e.handle.destroy();
    m_routines.clear();
    m_root.reset();
    std::erase(liveWorlds(), this);
}

GameObject* World::lookupInAny(ObjectId id) {
    for (World* w : liveWorlds())
        if (GameObject* o = w->lookup(id)) return o;
    return nullptr;
}

Component* World::lookupComponentInAny(ComponentId id) {
    for (World* w : liveWorlds())
        if (Component* c = w->lookupComponent(id)) return c;
    return nullptr;
}

// A size that is not positive or has not changed is ignored, so screenChanges() moves only on a
// real change and its followers do not lay out again for nothing.
void World::setScreenSize(int w, int h) {
    if (w <= 0 || h <= 0 || (w == m_screenW && h == m_screenH)) return;
    m_screenW = w;
    m_screenH = h;
    ++m_screenChanges;
}

// Objects and components draw from the same counter, which starts at 1; 0 stays free to mean
// "none", as the press holder and the manager slots use it.
ObjectId World::registerObject(GameObject* o) {
    ObjectId id = g_nextId++;
    m_objects[id] = o;
    return id;
}
void World::unregisterObject(GameObject* o) { m_objects.erase(o->id()); }
ComponentId World::registerComponent(Component* c) {
    ComponentId id = g_nextId++;
    m_components[id] = c;
    return id;
}
void World::unregisterComponent(Component* c) { m_components.erase(c->id()); }

// A dying object is still in the table but is hidden here. One that is merely queued for
// destruction is still found until destroyNow() marks it, whereas a component disappears from
// lookupComponent() as soon as Destroy() is called on it.
GameObject* World::lookup(ObjectId id) const {
    auto it = m_objects.find(id);
    return it == m_objects.end() || it->second->m_dying ? nullptr : it->second;
}
Component* World::lookupComponent(ComponentId id) const {
    auto it = m_components.find(id);
    if (it == m_components.end() || it->second->m_destroyed) return nullptr;
    return it->second;
}

// Without a parent the object goes under the root. Its active state is copied from the parent
// before it is adopted, and the per-frame lists pick up its components at their next rebuild.
GameObject* World::createObject(std::string name, GameObject* parent) {
    if (!parent) parent = m_root.get();
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = o.get();
    raw->m_parent = parent;
    raw->m_activeInHierarchy = parent->m_activeInHierarchy;
    parent->adoptChild(std::move(o));
    m_liveDirty = true;
    return raw;
}

GameObject* World::find(std::string_view path) const { return m_root->find(path); }

// Only queues the object, and the flag keeps a second call from queuing it twice. The id is kept
// rather than the pointer because the object may be freed earlier together with a parent. The root
// cannot be destroyed this way.
void World::Destroy(GameObject* o) {
    if (!o || o == m_root.get() || o->m_destroyPending) return;
    o->m_destroyPending = true;
    m_toDestroy.push_back(o->id());
}

void World::Destroy(Component* c) {
    if (!c || c->m_destroyed) return;
    c->m_destroyed = true;
    m_componentsToDestroy.push_back(c->id());
}

// The flag is set before the call, so an Awake that leads back here does not run twice.
void World::callAwake(Component& c) {
    if (c.m_awoken) return;
    c.m_awoken = true;
    shielded(c, "Awake", [&] { c.Awake(); });
}
// m_enabledCalled pairs the two call-backs: OnDisable runs only after an OnEnable, and neither
// repeats without the other in between. A component that starts switched off and is destroyed that
// way gets neither.
void World::callEnable(Component& c) {
    if (!c.m_enabled || c.m_enabledCalled || c.m_destroyed) return;
    c.m_enabledCalled = true;
    shielded(c, "OnEnable", [&] { c.OnEnable(); });
}
void World::callDisable(Component& c) {
    if (!c.m_enabledCalled) return;
    c.m_enabledCalled = false;
    shielded(c, "OnDisable", [&] { c.OnDisable(); });
}

// Rebuilds the lists from the tree in hierarchy order. Switched-off components of active objects
// are included, so each pass has to check the component's own state before calling it. Must not
// run while runPerFrame() is walking one of these lists.
void World::rebuildLive() {
    m_live.clear();
    walk(*m_root, active, [this](GameObject& o) {
        for (auto& c : o.m_components) m_live.push_back(c.get());
        return false;
    });
    m_updaters.clear();
    m_fixedUpdaters.clear();
    m_unstarted.clear();
    for (Component* c : m_live) {
        if (!c->m_noUpdate) m_updaters.push_back(c);
        if (!c->m_noFixedUpdate) m_fixedUpdaters.push_back(c);
        if (!c->m_started) m_unstarted.push_back(c);
    }
    m_liveDirty = false;
}

template <bool Fixed>
void World::runPerFrame(std::vector<Component*>& list) {
    // Nothing rebuilds the lists while they are walked (Broadcast does not), so no copy is needed;
    // components created meanwhile get their calls from the next pass on.
    const std::size_t n = list.size();
    // Set when a component that was just called has its "no such call" flag up, so the list is
    // filtered once after the walk instead of being shifted during it.
    bool lean = false;
    for (std::size_t i = 0; i < n; ++i) {
        // Large scenes are bound by memory: fetch the components a few steps ahead, and their objects.
        if (i + 16 < n) __builtin_prefetch(list[i + 16]);
        // Reading m_object here touches the component itself, which was prefetched eight steps
        // earlier, so the read should not stall.
        if (i + 8 < n) __builtin_prefetch(list[i + 8]->m_object);
        Component* c = list[i];
        if constexpr (Fixed) {
            // m_started is not checked here, unlike for Update: step() runs the fixed steps before
            // the Start pass, so a new component can get FixedUpdate before its Start.
            if (!liveNow(c)) continue;
            shielded(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
            lean = lean || c->m_noFixedUpdate;
        } else {
            if (!c->m_started || !liveNow(c)) continue;
            shielded(*c, "Update", [c] { c->Update(); });
            lean = lean || c->m_noUpdate;
        }
    }
    if (lean) std::erase_if(list, [](const Component* c) { return Fixed ? c->m_noFixedUpdate : c->m_noUpdate; });
}

// Returns the first match in hierarchy order. A switched-off component on an active object still
// counts; one already passed to Destroy() does not.
Component* World::findObjectOfType(const ClassInfo& cls) const {
    Component* found = nullptr;
    walk(*m_root, activeAndStaying, [&](const GameObject& o) {
        for (auto& c : o.m_components)
            if (!c->m_destroyed && c->isA(cls)) {
                found = c.get();
                return true;
            }
        return false;
    });
    return found;
}

int World::countObjectsOfType(const ClassInfo& cls) const {
    int n = 0;
    walk(*m_root, activeAndStaying, [&](const GameObject& o) {
        for (auto& c : o.m_components)
            if (!c->m_destroyed && c->isA(cls)) ++n;
        return false;
    });
    return n;
}

// The root is left out even if its tag matches, and results come in hierarchy order, which is what
// makes FindWithTag() return the topmost match.
std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    walk(*m_root, activeAndStaying, [&](GameObject& o) {
        if (&o != m_root.get() && o.m_tag == tag) out.push_back(&o);
        return false;
    });
    return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

void World::Broadcast(std::string_view method, const Value& arg) {
    // The per-frame lists may be being walked, so a changed tree is walked here rather than rebuilt.
    std::vector<ComponentId> ids;
    if (m_liveDirty) {
        walk(*m_root, active, [&ids](const GameObject& o) {
            for (auto& c : o.m_components) ids.push_back(c->id());
            return false;
        });
    } else {
        ids.reserve(m_live.size());
        for (Component* c : m_live) ids.push_back(c->id());
    }
    // The receivers were fixed above as ids, so a component added by a receiver is not called, and
    // one destroyed or hidden by an earlier receiver is skipped. Components that are themselves
    // switched off still get the call.
    for (ComponentId id : ids) {
        Component* c = lookupComponent(id);
        if (c && c->m_object->activeInHierarchy()) c->callMethod(method, arg);
    }
}

void World::BroadcastToAll(std::string_view method, const Value& arg) {
    std::vector<ComponentId> ids;
    walk(
        *m_root, [](const GameObject& o) { return !o.destroyed(); },
        [&ids](const GameObject& o) {
            for (auto& c : o.m_components) ids.push_back(c->id());
            return false;
        });
    for (ComponentId id : ids) {
        Component* c = lookupComponent(id);
        if (c && !c->m_object->destroyed()) c->callMethod(method, arg);
    }
}

void World::runFrames(int n, double dt) {
    for (int i = 0; i < n && !m_quitRequested; ++i) step(dt);
}

// Rounds to the nearest whole number of frames: at 1/60 s, 0.11 s gives 6.6 + 0.5 = 7.1, so 7
// frames. dt must be above zero.
void World::runSeconds(double seconds, double dt) {
    int n = static_cast<int>(seconds / dt + 0.5);
    runFrames(n, dt);
}

// Game time moves by dt times the time scale, unscaled time by dt itself. At a time scale of 0
// frames still run, with a delta of 0 and no new physics time.
void World::step(double dt) {
    ++m_frame;
    m_unscaledDelta = dt;
    m_unscaledTime += dt;
    m_delta = dt * m_timeScale;
    m_time += m_delta;

    m_backDown = false;
    std::vector<InputEvent> events;
    // Swapping the queue out means that input pushed by a handler waits for the next frame instead
    // of changing the list being walked.
    events.swap(m_pendingInput);
    for (auto& e : events) {
        if (e.kind == InputEvent::Kind::Back) m_backDown = true;
        // Quit() only raises a flag: the rest of this frame still runs, and runFrames() stops
        // before the next one.
        if (e.kind == InputEvent::Kind::Quit) Quit();
        if (e.kind == InputEvent::Kind::Background || e.kind == InputEvent::Kind::Foreground) {
            bool bg = e.kind == InputEvent::Kind::Background;
            // Saved before the handler runs, since a platform may end an app in the background
            // without further notice.
            if (bg && services.prefs) services.prefs->Save();
            if (backgroundHandler) backgroundHandler(bg);
        }
    }
    if (inputHandler) inputHandler(events);

    // Leftover time carries over between frames. At 1/60 s the first frame runs no step (0.0167 <
    // 0.02), and each of the next five runs one, making 5 steps in 0.1 s. The small tolerance
    // keeps rounding from pushing the sixth frame's step into the seventh. There is no cap, so a
    // frame of one second runs about 50 steps.
    m_fixedAccum += m_delta;
    while (m_fixedAccum >= kFixedStep - 1e-9) {
        m_fixedAccum -= kFixedStep;
        fixedStep();
    }

    if (m_liveDirty) rebuildLive();
    // Start may create objects and so rebuild the lists: the components to set up are copied.
    m_starting = m_unstarted;
    for (Component* c : m_starting) {
        // A component switched off by now keeps its place in m_unstarted and gets its Start in the
        // first frame that finds it live.
        if (c->m_started || !c->isLive()) continue;
        c->m_started = true;
        shielded(*c, "Start", [c] { c->Start(); });
    }
    std::erase_if(m_unstarted, [](const Component* c) { return c->m_started; });
    // Brings in what the Start calls created. Those components join the update list now, but
    // runPerFrame() passes over them until they have had their own Start.
    if (m_liveDirty) rebuildLive();
    runPerFrame<false>(m_updaters);

    runInvocations();
    resumeRoutines(false);

    if (renderHook) renderHook();

    resumeRoutines(true);
    for (auto& h : endOfFrameHooks) h();

    // Comes after everything that runs game code in the frame, so pointers taken during the frame
    // stay good through the routines, rendering and end-of-frame hooks.
    destroyPending();
    if (services.prefs) services.prefs->poll();
    if (services.audio) services.audio->update(m_unscaledTime);
}

// pressHolder() gives null both when nothing is held and when the holder is dying or gone; either
// way there is nobody to tell, and the id is just cleared.
void World::losePressIfGone() {
    GameObject* o = pressHolder();
    if (!o) {
        m_pressHolder = 0;
        return;
    }
    bool doomed = false;
    // Destroy() marks only the object it was given, so the parents are searched too: a button
    // under a panel queued for destruction is lost with it.
    for (const GameObject* a = o; a && !doomed; a = a->m_parent) doomed = a->m_destroyPending;
    if (o->m_activeInHierarchy && !doomed) return;
    // Cleared before the call-backs, so a release handler that leads back here does not send a
    // second release, and a new press it hands out is not wiped afterwards.
    m_pressHolder = 0;
    // A quitting game has nobody left to let go for.
    if (m_shuttingDown) return;
    std::vector<ComponentId> ids;
    for (auto& c : o->m_components) ids.push_back(c->id());
    // Only those that had their set-up can have had the press; switched-off ones get nothing, as
    // they would get no release.
    for (ComponentId id : ids)
        if (Component* c = lookupComponent(id); c && c->m_enabled && c->m_started) c->OnPress(false);
}

void World::ensureStarted(Component& c) {
    if (c.m_started || !c.isLive()) return;
    // The whole object is set up, in component order, as the first-frame pass would have done.
    std::vector<ComponentId> ids;
    for (auto& other : c.m_object->m_components) ids.push_back(other->id());
    // Ids are used because a Start may add or destroy components of this same object. Setting
    // m_started before the call stops a Start that leads back here from being repeated.
    for (ComponentId id : ids) {
        Component* o = lookupComponent(id);
        if (!o || o->m_started || !o->isLive()) continue;
        o->m_started = true;
        shielded(*o, "Start", [o] { o->Start(); });
    }
}

// FixedUpdate runs before detection, so contacts reflect the positions it has just set. The lists
// are checked for each step because an earlier step in the same frame may have changed the tree.
void World::fixedStep() {
    ++m_physicsSteps;
    if (m_liveDirty) rebuildLive();
    runPerFrame<true>(m_fixedUpdaters);
    // The pairs are those of this step: a collider switched off or on while they are delivered
    // changes the next step's detection, not the rest of this one. An object that has been
    // switched off or destroyed meanwhile gets nothing, and is nobody's contact any more.
    auto contacts = m_triggers->detect();
    // Tells the components on self's object about other; each pair is delivered once in each
    // direction. Both colliders are checked again for every component, because any handler may
    // have destroyed one of them. The raw pointers hold because Destroy() only queues.
    auto deliver = [this](BoxCollider* self, BoxCollider* other, bool entered) {
        GameObject& o = self->gameObject();
        // Walked by index with the size read each time, as a handler may add components and so
        // move the list's storage.
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            Component* c = o.components()[i].get();
            if (!c->isLive() || self->m_destroyed || other->m_destroyed || !other->gameObject().activeInHierarchy())
                continue;
            ensureStarted(*c);
            // The Start just run may have switched the component off or destroyed it.
            if (!c->isLive()) continue;
            if (entered) shielded(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*other); });
            else shielded(*c, "OnTriggerStay", [&] { c->OnTriggerStay(*other); });
        }
    };
    for (auto& ct : contacts) {
        deliver(ct.a, ct.b, ct.entered);
        deliver(ct.b, ct.a, ct.entered);
    }
}

// An unknown method is logged and nothing is queued. The due time is in scaled game time, so
// pausing holds timed calls back. The sequence number identifies the entry later and breaks ties
// in order of scheduling.
void World::scheduleInvoke(Component& c, std::string_view method, double delay, double interval) {
    if (!c.classInfo().method(method)) {
        Log::error("Trying to Invoke method: " + c.classInfo().name() + "." + std::string(method) +
                   " couldn't be called.");
        return;
    }
    m_invocations.push_back({c.id(), std::string(method), m_time + delay, interval, m_invokeSeq++});
}

void World::cancelInvoke(const Component& c, std::string_view method) {
    std::erase_if(m_invocations, [&](const Invocation& i) { return i.target == c.id() && i.method == method; });
}
void World::cancelAllInvokes(const Component& c) {
    std::erase_if(m_invocations, [&](const Invocation& i) { return i.target == c.id(); });
}
// A one-shot call is removed before its method runs, so asked from inside that method this is
// false unless it was scheduled again; for a repeating call it is true.
bool World::isInvoking(const Component& c, std::string_view method) const {
    return std::any_of(m_invocations.begin(), m_invocations.end(),
                       [&](const Invocation& i) { return i.target == c.id() && i.method == method; });
}

void World::runInvocations() {
    // The due calls are listed first, then sorted by time and by sequence number. A call scheduled
    // by one of them waits for the next frame, even with no delay.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (auto& i : m_invocations)
        if (i.due <= m_time + 1e-9) due.emplace_back(i.due, i.seq);
    if (due.empty()) return;
    std::sort(due.begin(), due.end());
    for (auto& [when, seq] : due) {
        // Looked up anew by sequence number, because an earlier call may have cancelled this one
        // or moved the vector's storage.
        auto it = std::find_if(m_invocations.begin(), m_invocations.end(),
                               [s = seq](const Invocation& i) { return i.seq == s; });
        if (it == m_invocations.end()) continue;
        Invocation inv = *it;
        // A repeat counts on from its due time, not from now, so it does not drift: due at 2.0
        // with interval 0.5 and run at 2.01, it is next due at 2.5. It runs at most once per
        // frame, and after a long frame it catches up over the following ones. The minimum keeps a
        // zero interval moving forward.
        if (inv.interval < 0) m_invocations.erase(it);
        else it->due += std::max(inv.interval, 1e-6);
        Component* c = lookupComponent(inv.target);
        if (!c) {
            std::erase_if(m_invocations, [s = seq](const Invocation& i) { return i.seq == s; });
            continue;
        }
        c->callMethod(inv.method);
    }
}

// Rethrowing is how the exception in flight is reached to log its text. Nothing escapes to the
// frame loop; resume() then finds the routine done and frees it.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("A routine threw: ") + e.what() + "; it ends and the game goes on");
    } catch (...) {
        Log::error("A routine threw an unknown exception; it ends and the game goes on");
    }
}

// Takes over the coroutine handle and runs the routine at once up to its first wait, before
// returning to the caller.
void World::startRoutine(Component& c, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return;
    m_routines.push_back({c.id(), h});
    resume(m_routines.size() - 1);
}

// The entry is reached by index each time, since the routine may start others and make the vector
// grow. m_routineDepth holds off compaction meanwhile, which would shift the indexes.
void World::resume(std::size_t index) {
    ++m_routineDepth;
    m_routines[index].running = true;
    Routine::Handle h = m_routines[index].handle;
    h.resume();
    m_routines[index].running = false;
    // A routine that stopped itself could not be freed while it was running, so its frame is
    // destroyed here, once control is back.
    if (h.done() || m_routines[index].stopped) {
        h.destroy();
        m_routines[index].handle = {};
        m_routines[index].stopped = true;
    } else if (h.promise().wait.kind == RoutineWait::Kind::NextFrame) {
        h.promise().wait.until = static_cast<double>(m_frame);
    } else if (h.promise().wait.kind == RoutineWait::Kind::Seconds) {
        // Turns the length of the wait into a moment in scaled time: a wait of 2 begun at time 10
        // ends at 12.
        h.promise().wait.until += m_time;
    }
    --m_routineDepth;
}

// Frames of waiting routines are destroyed at once; a running one is only marked and resume()
// finishes the job. Entries stay in place for compactRoutines(), so indexes in use remain right.
void World::stopRoutines(const Component& c) {
    for (auto& e : m_routines) {
        if (e.owner != c.id() || e.stopped) continue;
        e.stopped = true;
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

void World::resumeRoutines(bool endOfFrame) {
    // The count is fixed before the loop: routines started during it have already run to their
    // first wait and are not looked at again in this pass.
    std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (m_routines[i].stopped || m_routines[i].running) continue;
        auto& w = m_routines[i].handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::Seconds: ready = !endOfFrame && m_time >= w.until - 1e-9; break;
            case RoutineWait::Kind::EndOfFrame: ready = endOfFrame; break;
            // A routine that began its wait in frame 7 holds 7 and goes on in frame 8, so this
            // pass cannot resume it twice in one frame.
            case RoutineWait::Kind::NextFrame: ready = !endOfFrame && static_cast<double>(m_frame) > w.until; break;
            // Without a predicate the wait does not end by itself; the routine stays until it is
            // stopped.
            case RoutineWait::Kind::Until: ready = !endOfFrame && w.predicate && w.predicate(); break;
            case RoutineWait::Kind::None: ready = !endOfFrame; break;
        }
        if (ready) resume(i);
    }
    // Entries are erased only when no routine is on the call stack, as an outer resume() would
    // otherwise return to a shifted index.
    if (m_routineDepth == 0) compactRoutines();
}

void World::compactRoutines() {
    std::erase_if(m_routines, [](const RoutineEntry& e) { return e.stopped && !e.running; });
}

// Parents are listed before their children, and destroyNow() makes its call-backs in that order.
void World::collectDoomed(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (auto& ch : o->m_children)
        if (ch) collectDoomed(ch.get(), out);
}

void World::destroyNow(GameObject* o) {
    // Raised before any call-back, so a Broadcast from one walks the tree instead of the old list,
    // and liveNow() looks at the objects too.
    m_liveDirty = true;
    std::vector<GameObject*> doomed;
    collectDoomed(o, doomed);
    // Call-backs may create objects under the dying ones or move others there: those go too, and
    // have their call-backs like the rest.
    for (std::size_t done = 0; done < doomed.size();) {
        // Each round first disables its whole batch and only then makes the destroy calls, so an
        // OnDestroy already finds the others in its batch marked as dying.
        const std::size_t end = doomed.size();
        for (std::size_t i = done; i < end; ++i) {
            GameObject* d = doomed[i];
            d->m_destroyPending = true;
            d->m_dying = true;
            for (auto& c : d->m_components) callDisable(*c);
        }
        for (std::size_t i = done; i < end; ++i)
            for (auto& c : doomed[i]->m_components) {
                stopRoutines(*c);
                cancelAllInvokes(*c);
                // OnDestroy goes only to components that had their Awake. m_destroyed is set
                // before it, so lookups no longer find the component and a Destroy() on it does
                // nothing.
                bool woke = c->m_awoken;
                c->m_destroyed = true;
                if (woke) shielded(*c, "OnDestroy", [&c] { c->OnDestroy(); });
            }
        done = end;
        // The tree is collected again after the call-backs, and whatever is not yet marked as
        // dying forms the next batch; the loop ends when a round adds nothing.
        std::vector<GameObject*> now;
        collectDoomed(o, now);
        for (GameObject* d : now)
            if (!d->m_dying) doomed.push_back(d);
    }
    // Those a call-back moved out from under the dying ones had their destroy call-backs: they go
    // as well, rather than stay in the scene as husks that nothing finds.
    std::vector<ObjectId> movedOut;
    for (GameObject* d : doomed)
        if (d != o && !d->m_parent->m_dying) movedOut.push_back(d->id());
    if (std::unique_ptr<GameObject> victim = o->m_parent->releaseChild(o)) victim.reset();
    for (ObjectId id : movedOut) {
        // Searched in the table directly, since lookup() hides dying objects; an id already gone
        // was freed with something else.
        auto it = m_objects.find(id);
        if (it == m_objects.end()) continue;
        GameObject* d = it->second;
        if (std::unique_ptr<GameObject> victim = d->m_parent->releaseChild(d)) victim.reset();
    }
    m_liveDirty = true;
}

void World::destroyPending() {
    // Before each round, while a held object and its handlers are still there to let go.
    losePressIfGone();
    // Call-backs may queue more destruction, so rounds go on until both queues are empty. Each
    // round swaps its queue out first, and what is added meanwhile falls to a later round.
    for (; !m_toDestroy.empty() || !m_componentsToDestroy.empty(); losePressIfGone()) {
        std::vector<ComponentId> comps;
        comps.swap(m_componentsToDestroy);
        for (ComponentId cid : comps) {
            auto found = m_components.find(cid);
            if (found == m_components.end()) continue;
            Component* c = found->second;
            GameObject& o = *c->m_object;
            auto& list = o.m_components;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& u) { return u.get() == c; });
            if (it == list.end()) continue;
            // The component is switched off and its routines and timed calls end before OnDestroy,
            // so nothing of its own is left to run afterwards. A collider also leaves the trigger
            // system before its memory goes.
            callDisable(*c);
            stopRoutines(*c);
            cancelAllInvokes(*c);
            if (c->m_awoken) shielded(*c, "OnDestroy", [c] { c->OnDestroy(); });
            if (c->is<BoxCollider>()) m_triggers->remove(static_cast<BoxCollider*>(c));
            unregisterComponent(c);
            // Taken out of the list before it is freed: the destructor runs at the end of this
            // scope, when the object no longer lists the component.
            std::unique_ptr<Component> victim = std::move(*it);
            list.erase(it);
            m_liveDirty = true;
        }
        std::vector<ObjectId> ids;
        ids.swap(m_toDestroy);
        for (ObjectId id : ids) {
            // When a parent and its child are both queued, freeing the parent takes the child
            // along, and the child's id is then simply not found.
            auto it = m_objects.find(id);
            if (it != m_objects.end()) destroyNow(it->second);
        }
    }
}

// A second call does nothing. OnApplicationQuit goes out while the scene is still whole, then the
// top objects are destroyed with everything below them.
void World::shutdown() {
    if (m_shuttingDown) return;
    m_shuttingDown = true;
    if (m_liveDirty) rebuildLive();
    std::vector<ComponentId> ids;
    for (Component* c : m_live) ids.push_back(c->id());
    for (ComponentId id : ids)
        if (Component* c = lookupComponent(id)) c->OnApplicationQuit();
    std::vector<GameObject*> tops;
    for (auto& ch : m_root->children()) tops.push_back(ch.get());
    for (GameObject* t : tops) Destroy(t);
    destroyPending();
    // Saved last, so that settings written by the quit and destroy call-backs are included.
    if (services.prefs) services.prefs->Save();
}

}  // namespace scrub
