#pragma once
#include "base/log.hpp"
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

namespace scrub {

// What the shines share: the one in use, a burst of its emitters (those on its object and its
// children) that stops itself, and an error line when it starts with no emitter. Each kind of
// shine (Self) has its own one in use.
template <class Self>
class ShineEmitter : public Component {
public:
    // The one that started last, else the first one on an active object. Never null: with none in
    // the scene it is a stand-in that does nothing, so a caller's own steps go on whether or not
    // the scene has a shine.
    static Self* Instance() {
        if (Self* e = shine::cachedOrFound(m_instance)) return e;
        static Self standIn;
        standIn.m_standIn = true;
        return &standIn;
    }
    static void setInstance(Self* e) { m_instance = e; }

    // Emission on, and the shine's sound where it has one; both stop after burstSeconds().
    void EmitTheParticles() {
        if (m_standIn) return;
        shine::setEmission(gameObject(), true);
        sound(true);
        Invoke("StopEmittingParticles", burstSeconds());
    }
    void StopEmittingParticles() {
        if (m_standIn) return;
        sound(false);
        shine::setEmission(gameObject(), false);
    }

    // False only for the stand-in.
    bool inScene() const { return !m_standIn; }

protected:
    virtual double burstSeconds() const = 0;
    // What the emitters are there for, as the error line for a shine without one says it ("burst").
    virtual const char* purpose() const = 0;
    virtual void sound(bool /*on*/) {}

    void Start() override {
        m_instance = static_cast<Self*>(this);
        const GameObject& o = gameObject();
        if (!o.GetComponentInChildren<ParticleEmitter>())
            Log::error(classInfo().name() + " on '" + o.path() + "' has no ParticleEmitter to " + purpose());
    }

private:
    inline static Ref<Self> m_instance;
    bool m_standIn = false;
};

}  // namespace scrub
