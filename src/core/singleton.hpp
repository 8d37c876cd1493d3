#pragma once
#include <mutex>
#include <string>

#include "base/log.hpp"
#include "engine/registry.hpp"
#include "engine/world.hpp"

namespace scrub {

// Base of the app-wide components: Instance(world) finds the one the world's scene holds, or
// creates it, and refuses to create one again once an instance has been destroyed (the
// application is quitting). What it finds it keeps in the world's slot for T, so each world has
// its own. T must declare SCRUB_COMPONENT; its class name is the one the log lines use.
template <class T>
class Singleton : public Component {
public:
    static T* Instance(World& w);
    static bool& applicationIsQuitting(World& w) { return w.slot(T::staticClass()).quitting; }

protected:
    Singleton() = default;
    // Once destroyed the instance is gone for good; later reads must not resurrect it.
    void OnDestroy() override { applicationIsQuitting(world()) = true; }
};

template <class T>
T* Singleton<T>::Instance(World& w) {
    const std::string& name = T::staticClass().name();
    World::Slot& s = w.slot(T::staticClass());
    if (s.quitting) {
        Log::warning("[Singleton] Instance '" + name +
                     "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (T* t = w.slotted<T>()) return t;

    T* found = w.FindObjectOfType<T>();
    w.fillSlot(found);
    if (w.CountObjectsOfType<T>() >= 2) {
        Log::error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
            "scene might fix it.");
        return found;
    }
    if (!found) {
        // Built switched off so the instance is in its slot before T wakes and looks itself up.
        GameObject* o = w.createObject("(singleton) " + name);
        o->SetActive(false);
        T* t = o->template AddComponent<T>();
        w.fillSlot(t);
        o->DontDestroyOnLoad();
        Log::info("[Singleton] An instance of " + name + " is needed in the scene, so '" + o->name() +
                  "' was created with DontDestroyOnLoad.");
        o->SetActive(true);
    } else {
        Log::info("[Singleton] Using instance already created: " + found->gameObject().name());
    }
    return w.slotted<T>();
}

}  // namespace scrub
