#pragma once
#include "engine/registry.hpp"

namespace scrub {

// A short, silent sparkle the scene may bind to an event (an object landing, say). Lives on an
// object with a ParticleEmitter; emitters on child objects sparkle with it.
class EmitCleaningShineParticle final : public Component {
    SCRUB_COMPONENT(EmitCleaningShineParticle)
public:
    // As EmitShineParticles::Instance: the last started one, else the first active one, else a
    // stand-in that does nothing.
    static EmitCleaningShineParticle* Instance();
    static void setInstance(EmitCleaningShineParticle* e);

    // Emission on; off again 0.5 s later.
    void EmitTheParticles();
    void StopEmittingParticles();

    bool inScene() const { return !m_standIn; }

protected:
    void Start() override;

private:
    static Ref<EmitCleaningShineParticle> instance;
    bool m_standIn = false;
};

}  // namespace scrub
