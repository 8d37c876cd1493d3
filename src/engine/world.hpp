#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input.hpp"
#include "engine/object.hpp"
#include "engine/render.hpp"
#include "engine/world_services.hpp"

namespace scrub {

class BoxCollider;
class TriggerSystem;
struct Template;

// The one scene: owns the object tree, time, timed calls, routines, triggers and the frame loop.
class World {
public:
    static constexpr double kFixedStep = 0.02;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Services services;
    std::mt19937& random() { return m_random; }
    void seed(std::uint32_t s) { m_random.seed(s); }

    // --- objects
    GameObject& root() { return *m_root; }
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    GameObject* find(std::string_view path) const;  // "/A/B" or "A/B" from the root
    void Destroy(GameObject* o);
    void Destroy(Component* c);
    GameObject* lookup(ObjectId id) const;
    Component* lookupComponent(ComponentId id) const;
    // The same in whichever live world has the id (ids are unique across worlds): for references
    // that are ids alone.
    static GameObject* lookupInAny(ObjectId id);
    static Component* lookupComponentInAny(ComponentId id);

    // First live-object component of the class, and how many there are (active objects only).
    Component* findObjectOfType(const ClassInfo& c) const;
    int countObjectsOfType(const ClassInfo& c) const;
    template <class T>
    T* FindObjectOfType() const {
        return static_cast<T*>(findObjectOfType(T::staticClass()));
    }
    template <class T>
    int CountObjectsOfType() const {
        return countObjectsOfType(T::staticClass());
    }
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* FindWithTag(std::string_view tag) const;
    // Calls the method on every component of every active object that has it.
    void Broadcast(std::string_view method, const Value& arg = {});
    // The same for every object, switched off or not (but not one on its way out): for a message
    // its receiver must not miss while it is hidden.
    void BroadcastToAll(std::string_view method, const Value& arg = {});

    // --- time
    double time() const { return m_time; }
    double deltaTime() const { return m_delta; }
    double unscaledTime() const { return m_unscaledTime; }
    double unscaledDeltaTime() const { return m_unscaledDelta; }
    float timeScale() const { return m_timeScale; }
    void setTimeScale(float s) { m_timeScale = s < 0 ? 0 : s; }
    std::uint64_t frameCount() const { return m_frame; }
    // Fixed physics steps run so far.
    std::uint64_t physicsStepCount() const { return m_physicsSteps; }

    // --- frame
    // One frame of dt unscaled seconds, in the fixed order: input, physics steps, first-frame
    // calls, per-frame calls, timed calls and routines, render, end of frame, destruction.
    void step(double dt);
    // Steps n frames of 1/60 s.
    void runFrames(int n, double dt = 1.0 / 60.0);
    void runSeconds(double seconds, double dt = 1.0 / 60.0);

    // --- input
    void pushInput(const InputEvent& e) { m_pendingInput.push_back(e); }
    // Whether the back key went down in this frame.
    bool backKeyDown() const { return m_backDown; }
    std::function<void(const std::vector<InputEvent>&)> inputHandler;
    // The object that holds the pointer's press, as the UI input hands it out (null: none). One
    // that is switched off or destroyed while held gets its release, press(false) on its enabled
    // components and no click (a press lost), at the next input or at the end of the frame before
    // anything is destroyed: so the release path of whatever it was runs, whoever hid it.
    void holdPress(GameObject* o) { m_pressHolder = o ? o->id() : 0; }
    GameObject* pressHolder() const { return m_pressHolder ? lookup(m_pressHolder) : nullptr; }
    void losePressIfGone();
    std::function<void()> renderHook;
    // Asks that this frame be drawn where frames are drawn only on demand (headless runs), so a
    // capture at its end sees it. Lasts until a render hook takes it.
    void RequestFrameDrawn() { m_frameWanted = true; }
    bool takeFrameRequest() {
        bool wanted = m_frameWanted;
        m_frameWanted = false;
        return wanted;
    }
    // The virtual screen's size in virtual pixels: the design size widened on its long side to the
    // output's shape (ScreenView). The program sets it at start and when the window is resized;
    // screenChanges() counts the changes, so what is placed by the screen's edges can follow.
    int screenWidth() const { return m_screenW; }
    int screenHeight() const { return m_screenH; }
    void setScreenSize(int w, int h);
    std::uint32_t screenChanges() const { return m_screenChanges; }
    // Called at the end of each frame, after routines waiting for it.
    std::vector<std::function<void()>> endOfFrameHooks;
    std::function<void(bool background)> backgroundHandler;

    // --- quitting
    void Quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }
    // Application-quit call-backs, then every object destroyed (destroy call-backs).
    void shutdown();
    bool isShuttingDown() const { return m_shuttingDown; }

    TriggerSystem& triggers() { return *m_triggers; }

    // --- the app-wide components (managers): one slot per class, which the manager fills when it
    // wakes or is first looked up. The game reaches them through its typed view (core/managers.hpp).
    struct Slot {
        ComponentId instance = 0;
        // Its manager was destroyed: the application is quitting, nothing is to create it again.
        bool quitting = false;
        // Held while the slot's manager is looked up or created; creating it wakes it, and its
        // wake may look itself up again.
        std::recursive_mutex lock;
    };
    Slot& slot(const ClassInfo& c) {
        std::lock_guard<std::mutex> guard(m_slotsLock);
        return m_slots[&c];
    }
    template <class T>
    T* slotted() {
        const ComponentId id = slot(T::staticClass()).instance;
        return id ? static_cast<T*>(lookupComponent(id)) : nullptr;
    }
    template <class T>
    void fillSlot(T* c) {
        slot(T::staticClass()).instance = c ? c->id() : 0;
    }
    // The slot's component, else the first live one of the class, which then fills the slot.
    template <class T>
    T* slottedOrFound() {
        if (T* t = slotted<T>()) return t;
        T* found = FindObjectOfType<T>();
        if (found) fillSlot(found);
        return found;
    }

    // --- internal, for Component and GameObject
    void scheduleInvoke(Component& c, std::string_view method, double delay, double interval);
    void cancelInvoke(const Component& c, std::string_view method);
    void cancelAllInvokes(const Component& c);
    bool isInvoking(const Component& c, std::string_view method) const;
    void startRoutine(Component& c, Routine r);
    void stopRoutines(const Component& c);
    void structureChanged() { m_liveDirty = true; }
    ObjectId registerObject(GameObject* o);
    void unregisterObject(GameObject* o);
    ComponentId registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void callAwake(Component& c);
    void callEnable(Component& c);
    void callDisable(Component& c);
    // A live component that has not had its first-frame call gets it now, with the other components
    // of its object: no press or trigger call-back reaches a component before its set-up, also when
    // its object was switched on earlier in the same frame.
    void ensureStarted(Component& c);

private:
    struct Invocation {
        ComponentId target;
        std::string method;
        double due;
        double interval;  // < 0: once
        std::uint64_t seq;
    };
    struct RoutineEntry {
        ComponentId owner;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
    };

    void rebuildLive();
    // Whether the component gets its per-frame calls now. While the object tree is as the lists
    // were built from, only the component's own switches can have changed, which spares a look at
    // its object (a cache miss each on large scenes).
    bool liveNow(const Component* c) const {
        return !m_liveDirty && m_toDestroy.empty() ? c->m_enabled && !c->m_destroyed : c->isLive();
    }
    // Components of active objects that may have per-frame calls, in hierarchy order.
    template <bool Fixed>
    void runPerFrame(std::vector<Component*>& list);
    void fixedStep();
    void runInvocations();
    void resumeRoutines(bool endOfFrame);
    void resume(std::size_t index);
    void destroyPending();
    void destroyNow(GameObject* o);
    void collectDoomed(GameObject* o, std::vector<GameObject*>& out);
    void compactRoutines();

    std::unique_ptr<GameObject> m_root;
    std::unordered_map<ObjectId, GameObject*> m_objects;
    std::unordered_map<ComponentId, Component*> m_components;
    std::vector<Component*> m_live;  // components of active objects, in hierarchy order
    // Those of m_live that have per-frame or fixed-step calls, and those not yet set up.
    std::vector<Component*> m_updaters, m_fixedUpdaters, m_unstarted, m_starting;
    bool m_liveDirty = true;
    std::vector<ObjectId> m_toDestroy;
    std::vector<ComponentId> m_componentsToDestroy;

    std::vector<Invocation> m_invocations;
    std::uint64_t m_invokeSeq = 0;
    std::vector<RoutineEntry> m_routines;
    int m_routineDepth = 0;

    std::unique_ptr<TriggerSystem> m_triggers;
    // A slot stays where it is once made (a map's nodes do not move); the lock guards making one.
    std::unordered_map<const ClassInfo*, Slot> m_slots;
    std::mutex m_slotsLock;
    std::vector<InputEvent> m_pendingInput;
    ObjectId m_pressHolder = 0;
    bool m_backDown = false;

    double m_time = 0, m_delta = 0, m_unscaledTime = 0, m_unscaledDelta = 0, m_fixedAccum = 0;
    float m_timeScale = 1;
    std::uint64_t m_frame = 0;
    std::uint64_t m_physicsSteps = 0;
    bool m_quitRequested = false, m_shuttingDown = false;
    bool m_frameWanted = false;
    int m_screenW = kDesignWidth, m_screenH = kDesignHeight;
    std::uint32_t m_screenChanges = 0;
    std::mt19937 m_random{12345};
};

}  // namespace scrub
