/*
 * Keeps the scene tree and carries changes of activity, parent and components through to the
 * world, which makes the call-backs. An object is active in the hierarchy only when its own switch
 * and its parent's state both allow it; that result is stored on each object and refreshed down
 * the subtree. Placement is stored relative to the parent and composed by walking up. Named
 * methods are reached through callMethod, which keeps a handler's exception from spreading, and
 * code that outlives a call-back holds ids rather than pointers where targets may vanish.
 */
#include "engine/object.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "engine/physics.hpp"
#include "engine/registry.hpp"
#include "engine/world.hpp"

namespace scrub {

const ClassInfo& Component::staticClass() {
    static const ClassInfo info("Component", nullptr, {});
    return info;
}

void Component::setEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // While the object is inactive only the flag changes, and no call-back is made.
    if (m_destroyed || !m_object->activeInHierarchy()) return;
    if (on) {
        world().callAwake(*this);
        world().callEnable(*this);
    } else {
        world().callDisable(*this);
    }
}

bool Component::isLive() const {
    return m_enabled && !m_destroyed && m_object->activeInHierarchy() && !m_object->destroyed();
}
bool Component::isA(const ClassInfo& c) const { return classInfo().isA(c); }

void Component::Invoke(std::string_view method, double delay) { world().scheduleInvoke(*this, method, delay, -1); }
void Component::InvokeRepeating(std::string_view method, double delay, double interval) {
    world().scheduleInvoke(*this, method, delay, interval);
}
void Component::CancelInvoke(std::string_view method) { world().cancelInvoke(*this, method); }
void Component::CancelInvoke() { world().cancelAllInvokes(*this); }
bool Component::IsInvoking(std::string_view method) const { return world().isInvoking(*this, method); }
void Component::StartCoroutine(Routine r) {
    // applyActivation stops routines when an object goes inactive, so one started after that would
    // escape the stop. The component's own enabled flag is not asked.
    if (!m_object->activeInHierarchy() || m_destroyed) {
        Log::error("Coroutine couldn't be started because the game object '" + m_object->name() + "' is inactive!");
        return;
    }
    world().startRoutine(*this, std::move(r));
}
void Component::StopAllCoroutines() { world().stopRoutines(*this); }

bool Component::callMethod(std::string_view name, const Value& arg) {
    const MethodInfo* m = classInfo().method(name);
    if (!m) return false;
    // True means the method was found, not that it succeeded: a throw is logged by shielded and
    // still counts as handled.
    shielded(*this, name, [&] { m->call(*this, arg); });
    return true;
}

void reportThrown(const Component& c, std::string_view when, std::string_view what) {
    Log::error(c.gameObject().path() + ": " + c.classInfo().name() + "." + std::string(when) +
               " threw: " + std::string(what) + "; the game goes on");
}

GameObject::GameObject(World& w, std::string name) : m_world(&w), m_name(std::move(name)) {
    m_id = w.registerObject(this);
}

GameObject::~GameObject() {
    // Children go first, while this object's own components and registration are still in place.
    m_children.clear();
    for (auto& c : m_components) {
        // The trigger pass holds a plain pointer to the collider, so it must let go before the
        // component is freed.
        if (c->is<BoxCollider>()) m_world->triggers().remove(static_cast<BoxCollider*>(c.get()));
        m_world->unregisterComponent(c.get());
    }
    m_components.clear();
    m_world->unregisterObject(this);
}

void GameObject::updateActiveInHierarchy(bool parentActive, std::vector<Component*>& woke,
                                         std::vector<Component*>& enabled, std::vector<Component*>& disabled) {
    bool now = parentActive && m_activeSelf;
    // If this object's state stays the same, nothing below it can change either, so the subtree is
    // skipped.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    // Components are only gathered here; running call-backs now could alter the child lists during
    // the walk.
    for (auto& c : m_components) (now ? woke : disabled).push_back(c.get());
    (void)enabled;
    for (auto& ch : m_children)
        if (ch) ch->updateActiveInHierarchy(now, woke, enabled, disabled);
}

void GameObject::SetActive(bool on) {
    if (m_activeSelf == on) return;
    m_activeSelf = on;
    // An object awaiting destruction keeps the new switch value but is not woken again.
    if (m_destroyPending && on) return;
    applyActivation(m_parent ? m_parent->m_activeInHierarchy : true);
}

// The one path by which objects become active or inactive in the hierarchy, whether their own
// switch or their parent changed: disable call-backs first, then wake and enable each woken
// component unless an earlier call-back (its own Awake included) switched its object off again.
void GameObject::applyActivation(bool parentActive) {
    std::vector<Component*> woke, enabled, disabled;
    // The whole subtree has its new state before the first call-back runs, so a handler never sees
    // it half switched.
    updateActiveInHierarchy(parentActive, woke, enabled, disabled);
    m_world->structureChanged();
    for (Component* c : disabled) {
        m_world->callDisable(*c);
        m_world->stopRoutines(*c);
    }
    for (Component* c : woke) {
        if (c->m_destroyed || !c->m_object->activeInHierarchy()) continue;
        m_world->callAwake(*c);
        if (!c->m_destroyed && c->m_object->activeInHierarchy()) m_world->callEnable(*c);
    }
}

void GameObject::setParent(GameObject* p, bool keepWorld) {
    if (!p) p = &m_world->root();
    if (p == m_parent) return;
    // The walk starts at p itself, so making an object its own parent is refused too.
    for (GameObject* a = p; a; a = a->m_parent)
        if (a == this) {
            Log::error("Cannot make '" + m_name + "' a child of its own descendant");
            return;
        }
    // World placement depends on the old chain of parents, so it is read before the move.
    Vec3 wp = position();
    float wr = worldRotationZ();
    Vec3 ws = lossyScale();
    std::unique_ptr<GameObject> self = m_parent->releaseChild(this);
    m_parent = p;
    p->adoptChild(std::move(self));
    // m_parent must already be p here, since setPosition converts through it. A world scale of 3
    // under a parent scale of 2 becomes 1.5; an axis with parent scale 0 takes the world value
    // undivided.
    if (keepWorld) {
        setPosition(wp);
        localRotation.z = wr - p->worldRotationZ();
        Vec3 ps = p->lossyScale();
        localScale = {ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z};
    }
    applyActivation(p->m_activeInHierarchy);
}

int GameObject::layer() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (o->m_ownLayer) return o->m_layer;
    return 0;
}

std::size_t GameObject::siblingIndex() const {
    if (!m_parent) return 0;
    // Gaps are closed first so that the slot counts real siblings: with the middle of three gone,
    // the last moves from 2 to 1.
    m_parent->compactChildren();
    return m_slot;
}

void GameObject::compactChildren() const {
    if (!m_childGaps) return;
    std::erase(m_children, nullptr);
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->m_slot = i;
    m_childGaps = 0;
}

void GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    // Closing gaps only when they pass half the slots keeps adding cheap: of 10 slots, 6 must be
    // empty.
    if (m_childGaps > m_children.size() / 2) compactChildren();
    child->m_slot = m_children.size();
    m_children.push_back(std::move(child));
}

std::unique_ptr<GameObject> GameObject::releaseChild(GameObject* child) {
    std::size_t i = child->m_slot;
    // The slot is trusted only if it really holds this child; otherwise nothing is released.
    if (i >= m_children.size() || m_children[i].get() != child) return nullptr;
    ++m_childGaps;
    // Moving out leaves a null in place, which is the gap counted above; the siblings keep their
    // slots.
    return std::move(m_children[i]);
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty segments are skipped, so "/A/B" as path() writes it works from the root, and an
        // empty path gives this object itself.
        if (seg.empty() || seg == ".") continue;
        const GameObject* next = nullptr;
        for (auto& ch : cur->m_children)
            if (ch && ch->m_name == seg && !ch->m_dying) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    // The root adds no name, so its child A reads "/A".
    if (!m_parent) return "";
    return m_parent->path() + "/" + m_name;
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    if (!m_parent) return local.scaled(localScale);
    // Scale, then turn, then move; position() in turn goes through the parent's transformPoint, up
    // to the root.
    return position() + rotateZ(local.scaled(lossyScale()), worldRotationZ());
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint in reverse order. Unturned at x = 10 with scale 2, world x 14 gives
    // local 2; an axis of scale 0 is left undivided.
    Vec3 d = rotateZ(world - position(), -worldRotationZ());
    Vec3 s = lossyScale();
    return {s.x ? d.x / s.x : d.x, s.y ? d.y / s.y : d.y, s.z ? d.z / s.z : d.z};
}

Vec3 GameObject::position() const { return m_parent ? m_parent->transformPoint(localPosition) : localPosition; }

void GameObject::setPosition(Vec3 world) { localPosition = m_parent ? m_parent->inverseTransformPoint(world) : world; }

float GameObject::worldRotationZ() const {
    float r = 0;
    for (const GameObject* o = this; o; o = o->m_parent) r += o->localRotation.z;
    return r;
}

void GameObject::setWorldRotationZ(float deg) { localRotation.z = deg - (m_parent ? m_parent->worldRotationZ() : 0.f); }

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale;
    for (const GameObject* o = m_parent; o; o = o->m_parent) s = s.scaled(o->localScale);
    return s;
}

Component* GameObject::addComponent(const ClassInfo& cls) {
    auto c = cls.create();
    if (!c) {
        Log::error("Cannot add component '" + cls.name() + "': the class is abstract");
        return nullptr;
    }
    Component* raw = c.get();
    // Owner and id are set before any call-back, because Awake may already use them.
    raw->m_object = this;
    raw->m_id = m_world->registerComponent(raw);
    m_components.push_back(std::move(c));
    if (raw->is<BoxCollider>()) m_world->triggers().add(static_cast<BoxCollider*>(raw));
    m_world->structureChanged();
    if (m_activeInHierarchy) {
        m_world->callAwake(*raw);
        // Awake may have destroyed the component or switched its object off, so both are checked
        // again.
        if (!raw->m_destroyed && m_activeInHierarchy) m_world->callEnable(*raw);
    }
    return raw;
}

Component* GameObject::getComponent(const ClassInfo& cls, std::size_t nth) const {
    for (auto& c : m_components)
        if (!c->m_destroyed && c->isA(cls) && nth-- == 0) return c.get();
    return nullptr;
}

bool GameObject::givenSize(Vec2& size) const {
    for (auto& c : m_components)
        if (!c->m_destroyed && c->givesSize(size)) return true;
    return false;
}

void GameObject::SendMessage(std::string_view method, const Value& arg) {
    if (!m_activeInHierarchy) return;
    // Goes by index and reads the size anew each time, since a handler may add components and so
    // move the list's storage.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (!c->m_destroyed) c->callMethod(method, arg);
    }
}

void GameObject::SendMessageUpwards(std::string_view method, const Value& arg) {
    // The ancestors are noted by id before any call, so a handler may move or destroy them; those
    // gone are passed over. The root is left out.
    std::vector<ObjectId> chain;
    for (GameObject* o = this; o && o->m_parent; o = o->m_parent) chain.push_back(o->m_id);
    for (ObjectId id : chain)
        if (GameObject* o = m_world->lookup(id)) o->SendMessage(method, arg);
}

ObjRef::ObjRef(GameObject* o) : m_id(o ? o->id() : 0) {}
GameObject* ObjRef::get() const { return m_id ? lookupObject(m_id) : nullptr; }

GameObject* lookupObject(ObjectId id) { return World::lookupInAny(id); }

Component* lookupComponent(ComponentId id) { return World::lookupComponentInAny(id); }

void fireEvents(const EventList& events) {
    // Copy the targets first: a handler may destroy the panel that holds this list.
    std::vector<EventEntry> copy = events;
    for (auto& e : copy) {
        GameObject* o = e.target.get();
        if (!o) continue;
        // Stops at the first component that has the method, even if it threw, so the object is not
        // touched again after its handler ran.
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (e.component && !c->isA(*e.component)) continue;
            if (c->callMethod(e.method, e.arg)) break;
        }
    }
}

}  // namespace scrub
