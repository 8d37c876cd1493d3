#pragma once
#include "engine/registry.hpp"

namespace scrub {

// The scene-wide shine: a sparkle burst with its sound, played when a step is finished, an
// object is put away or a reward is granted. Lives on an object with a ParticleEmitter (further
// emitters on child objects burst with it) and an AudioSource holding the shine sound.
class EmitShineParticles final : public Component {
    SCRUB_COMPONENT(EmitShineParticles)
public:
    // The emitter in use: the one that started last, else the first one on an active object.
    // Never null: with no emitter in the scene it is a stand-in that does nothing, so a caller's
    // own steps go on whether or not the scene has a shine.
    static EmitShineParticles* Instance();
    static void setInstance(EmitShineParticles* e);

    // Emission on and the sound from its start; both stop 2 s later.
    void EmitTheParticles();
    // The same burst with the shine's emitters set where the work was done (each keeping its
    // place relative to the shine); a later burst without a place comes from there too.
    void EmitTheParticlesAt(Vec3 worldPosition);
    void StopEmittingParticles();

    // False only for the stand-in.
    bool inScene() const { return !m_standIn; }

protected:
    void Start() override;

private:
    static Ref<EmitShineParticles> instance;
    bool m_standIn = false;
};

}  // namespace scrub
