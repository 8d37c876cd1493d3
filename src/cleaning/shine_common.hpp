#pragma once
#include "base/log.hpp"
#include "engine/world.hpp"
#include "ui/particles.hpp"

namespace scrub::shine {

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
    // The world's one in use (Managers::shine(), .cleaningShine()): the one that started last (it
    // fills its slot), else the first one on an active object. Never null: with none in the scene
    // it is a stand-in that does nothing, so a caller's own steps go on whether or not the scene
    // has a shine.
    static Self* inUse(World& w) {
        if (Self* e = w.slottedOrFound<Self>()) return e;
        static Self standIn;
        standIn.m_standIn = true;
        return &standIn;
    }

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
        world().fillSlot(static_cast<Self*>(this));
        const GameObject& o = gameObject();
        if (!o.GetComponentInChildren<ParticleEmitter>())
            Log::error(classInfo().name() + " on '" + o.path() + "' has no ParticleEmitter to " + purpose());
    }

private:
    bool m_standIn = false;
};

}  // namespace scrub
