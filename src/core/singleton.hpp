#pragma once
#include <mutex>
#include <string>

#include "base/log.hpp"
#include "engine/registry.hpp"
#include "engine/world.hpp"

namespace scrub {

// Base of the app-wide components: Instance() finds the one the scene holds, or creates it, and
// refuses to create one again once an instance has been destroyed (the application is quitting).
// T must declare SCRUB_COMPONENT; its class name is the one the log lines use.
template <class T>
class Singleton : public Component {
public:
    static T* Instance();
    static bool& applicationIsQuitting() { return state().quitting; }

protected:
    Singleton() = default;
    // Once destroyed the instance is gone for good; later reads must not resurrect it.
    void OnDestroy() override { applicationIsQuitting() = true; }

private:
    struct State {
        // Root object id of the world this state belongs to; ids are never reused across
        // worlds, so a new world always starts from a clean state.
        ObjectId world = 0;
        Ref<T> instance;
        bool quitting = false;
    };
    static State& state();
    // Recursive: creating T wakes it, and its Awake may read Instance() again.
    static std::recursive_mutex& mutex() {
        static std::recursive_mutex m;
        return m;
    }
};

template <class T>
typename Singleton<T>::State& Singleton<T>::state() {
    static State s;
    World* w = World::currentOrNull();
    ObjectId key = w ? w->root().id() : 0;
    if (s.world != key) s = State{key, {}, false};
    return s;
}

template <class T>
T* Singleton<T>::Instance() {
    const std::string& name = T::staticClass().name();
    if (applicationIsQuitting()) {
        Log::warning("[Singleton] Instance '" + name +
                     "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(mutex());
    World* w = World::currentOrNull();
    if (!w) {
        Log::error("[Singleton] Instance '" + name + "' was asked for with no world running.");
        return nullptr;
    }
    State& s = state();
    if (T* t = s.instance.get()) return t;

    s.instance = w->FindObjectOfType<T>();
    if (w->CountObjectsOfType<T>() >= 2) {
        Log::error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
            "scene might fix it.");
        return s.instance.get();
    }
    if (!s.instance) {
        // Built switched off so the instance is stored before T wakes and reads Instance() itself.
        GameObject* o = w->createObject("(singleton) " + name);
        o->SetActive(false);
        T* t = o->template AddComponent<T>();
        s.instance = t;
        o->DontDestroyOnLoad();
        Log::info("[Singleton] An instance of " + name + " is needed in the scene, so '" + o->name() +
                  "' was created with DontDestroyOnLoad.");
        o->SetActive(true);
    } else {
        Log::info("[Singleton] Using instance already created: " + s.instance->gameObject().name());
    }
    return s.instance.get();
}

}  // namespace scrub
