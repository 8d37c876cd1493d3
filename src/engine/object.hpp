#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/math.hpp"
#include "base/pool.hpp"
#include "base/routine.hpp"
#include "base/value.hpp"

namespace scrub {

class World;
class GameObject;
class ClassInfo;
class BoxCollider;
struct Template;

using ComponentId = std::uint32_t;

// Base of every behaviour attached to an object. Call-backs are virtual; the frame order that
// calls them is World's. Components are created by GameObject::AddComponent or the scene loader.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const ClassInfo& classInfo() const = 0;
    static const ClassInfo& staticClass();

    static void* operator new(std::size_t size) { return allocateEngineBlock(size); }
    static void operator delete(void* p, std::size_t size) noexcept { freeEngineBlock(p, size); }

    GameObject& gameObject() const { return *m_object; }
    World& world() const;
    ComponentId id() const { return m_id; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isLive() const;
    bool isA(const ClassInfo& c) const;
    template <class T>
    bool is() const {
        return isA(T::staticClass());
    }

    // Calls the named method of this component later, in game time. Runs even while the object
    // is switched off; dropped when the component is destroyed.
    void Invoke(std::string_view method, double delay);
    void InvokeRepeating(std::string_view method, double delay, double interval);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    // Runs the routine up to its first wait now; it is stopped when the object is switched off.
    void StartCoroutine(Routine r);
    void StopAllCoroutines();
    // Calls a registered method by name; false when this class has none of that name.
    bool callMethod(std::string_view name, const Value& arg = {});

protected:
    Component() = default;

    // Once, the first time the object is active in the hierarchy (fields are already set).
    virtual void Awake() {}
    // Each time the component becomes live, and when it stops being live.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once, before the first per-frame call.
    virtual void Start() {}
    // Every frame while live. (Reaching these base versions tells the world that the class has
    // none of its own, so it stops calling them on large scenes.)
    virtual void Update() { m_noUpdate = true; }
    // Every fixed physics step (0.02 s of game time) while live.
    virtual void FixedUpdate() { m_noFixedUpdate = true; }
    // A collider of this object began to overlap, or still overlaps, another where one is a trigger.
    virtual void OnTriggerEnter(BoxCollider& other) { (void)other; }
    virtual void OnTriggerStay(BoxCollider& other) { (void)other; }
    // Pointer pressed (true) or released (false) on this object's collider.
    virtual void OnPress(bool down) { (void)down; }
    // Pointer moved while pressed on this object, by delta in world units.
    virtual void OnDrag(Vec2 delta) { (void)delta; }
    // Pressed and released on this object without a drag.
    virtual void OnClick() {}
    // When the component or its object is destroyed (only if it ever woke).
    virtual void OnDestroy() {}
    // When the application quits, before objects are destroyed.
    virtual void OnApplicationQuit() {}
    // The width and height this component gives its object on the screen, if it gives one: a
    // collider left without a size takes it.
    virtual bool givesSize(Vec2& size) const {
        (void)size;
        return false;
    }

private:
    friend class GameObject;
    friend class World;
    friend class UiInput;
    friend class SceneLoader;
    GameObject* m_object = nullptr;
    ComponentId m_id = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;
    bool m_destroyed = false;
    bool m_noUpdate = false, m_noFixedUpdate = false;
};

void reportThrown(const Component& c, std::string_view when, std::string_view what);

// Runs one call-back of c. What it throws is logged with the object, the class and the call-back
// and goes no further: one faulty component must not end the game or the rest of the frame.
template <class F>
void shielded(const Component& c, std::string_view when, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        reportThrown(c, when, e.what());
    } catch (...) {
        reportThrown(c, when, "an unknown exception");
    }
}

// A node of the scene: name, tag, active switch, transform and ordered components.
class GameObject final {
public:
    // What the per-frame passes and the trigger pass read of every object comes first, within
    // one cache line.
    Vec3 localPosition;
    Vec3 localRotation;  // degrees; the world composes the z turn, which is all a flat screen shows
    Vec3 localScale{1, 1, 1};

private:
    World* m_world;
    GameObject* m_parent = nullptr;
    ObjectId m_id;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyPending = false;
    bool m_dying = false;  // destruction call-backs have begun

public:
    static void* operator new(std::size_t size) { return allocateEngineBlock(size); }
    static void operator delete(void* p, std::size_t size) noexcept { freeEngineBlock(p, size); }

    GameObject(World& w, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *m_world; }
    ObjectId id() const { return m_id; }
    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string t) { m_tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return m_tag == t; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool on);
    bool destroyed() const { return m_destroyPending; }
    bool dying() const { return m_dying; }
    bool keepAlive() const { return m_keepAlive; }
    void DontDestroyOnLoad() { m_keepAlive = true; }

    GameObject* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const {
        compactChildren();
        return m_children;
    }
    std::size_t childCount() const { return children().size(); }
    GameObject* child(std::size_t i) const { return i < childCount() ? m_children[i].get() : nullptr; }
    // Moves this object under p (the scene root when null), keeping its world placement if asked.
    void setParent(GameObject* p, bool keepWorld = true);
    std::size_t siblingIndex() const;
    // Child by name path "A/B"; nullptr when absent.
    GameObject* find(std::string_view path) const;
    // Path from the scene root, "/A/B".
    std::string path() const;

    Vec3 position() const;
    void setPosition(Vec3 world);
    float worldRotationZ() const;
    void setWorldRotationZ(float deg);
    Vec3 lossyScale() const;
    // World point of a local point of this object.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    Component* addComponent(const ClassInfo& cls);
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(addComponent(T::staticClass()));
    }
    // The nth (from 0) live component that is a cls, in the object's order.
    Component* getComponent(const ClassInfo& cls, std::size_t nth = 0) const;
    // The size the first component that gives one gives (Component::givesSize).
    bool givenSize(Vec2& size) const;
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(getComponent(T::staticClass()));
    }
    template <class T>
    T* GetComponentInChildren() const;  // self first, then depth first, active or not
    template <class T>
    std::vector<T*> GetComponentsInChildren() const;
    // Calls the method on every component of this object and its ancestors that has it.
    void SendMessageUpwards(std::string_view method, const Value& arg = {});
    void SendMessage(std::string_view method, const Value& arg = {});

    const Template* sourceTemplate() const { return m_template; }

    // Drawing and touch layer: everything in a higher layer lies above everything in a lower one,
    // whatever the widgets' depths; depth orders within a layer. An object without a layer of
    // its own is in its parent's (the root's is 0).
    void setLayer(int layer) {
        m_layer = layer;
        m_ownLayer = true;
    }
    void clearLayer() { m_ownLayer = false; }
    bool hasOwnLayer() const { return m_ownLayer; }
    int ownLayer() const { return m_layer; }
    int layer() const;

private:
    friend class World;
    friend class SceneLoader;
    void applyActivation(bool parentActive);
    void updateActiveInHierarchy(bool parentActive, std::vector<Component*>& woke, std::vector<Component*>& enabled,
                                 std::vector<Component*>& disabled);
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_keepAlive = false;
    bool m_ownLayer = false;
    int m_layer = 0;
    // A child leaving leaves an empty slot, so that many siblings going at once (a list cleared, a
    // scene torn down) cost no shifting of the rest; the slots are closed before anyone outside
    // sees the list, and when they outnumber the children on adding one.
    mutable std::vector<std::unique_ptr<GameObject>> m_children;
    mutable std::size_t m_childGaps = 0;
    mutable std::size_t m_slot = 0;  // this object's place in its parent's m_children
    void compactChildren() const;
    void adoptChild(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> releaseChild(GameObject* child);
    std::vector<std::unique_ptr<Component>> m_components;
    const Template* m_template = nullptr;
};

inline World& Component::world() const { return m_object->world(); }

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* c = GetComponent<T>()) return c;
    for (auto& ch : m_children)
        if (auto* c = ch ? ch->GetComponentInChildren<T>() : nullptr) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren() const {
    std::vector<T*> out;
    for (auto& c : m_components)
        if (c->is<T>()) out.push_back(static_cast<T*>(c.get()));
    for (auto& ch : m_children) {
        if (!ch) continue;
        auto more = ch->GetComponentsInChildren<T>();
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

GameObject* lookupObject(ObjectId id);
Component* lookupComponent(ComponentId id);

// A reference to a component of type T that reads as null once it is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c) : m_id(c ? c->id() : 0) {}  // NOLINT: implicit on purpose, like a pointer
    T* get() const { return m_id ? static_cast<T*>(lookupComponent(m_id)) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return m_id == o.m_id; }
    ComponentId id() const { return m_id; }

private:
    ComponentId m_id = 0;
};

// Asset names set in scene files; checked at load.
struct Picture {
    std::string name;
    bool operator==(const Picture&) const = default;
};
struct Clip {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Clip&) const = default;
};

// One entry of an event list: the method to call on target's component of the given class, or,
// when none is named, on the first component of target that has the method.
struct EventEntry {
    ObjRef target;
    std::string method;
    Value arg;
    const ClassInfo* component = nullptr;
};
using EventList = std::vector<EventEntry>;
void fireEvents(const EventList& events);

}  // namespace scrub
