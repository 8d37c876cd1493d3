#pragma once
#include "engine/world.hpp"
#include "ui/particles.hpp"

namespace scrub::shine {

// The cached emitter, else the first live one; null when the scene has none.
template <class T>
T* cachedOrFound(Ref<T>& cache) {
    if (T* e = cache.get()) return e;
    if (World* w = World::currentOrNull()) cache = w->FindObjectOfType<T>();
    return cache.get();
}

// Every emitter on the object and its children, so one burst can mix sparkles and stars.
inline void setEmission(GameObject& o, bool on) {
    for (ParticleEmitter* p : o.GetComponentsInChildren<ParticleEmitter>()) p->emit = on;
}

}  // namespace scrub::shine
