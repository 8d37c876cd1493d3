#pragma once
#include "cleaning/shine_common.hpp"

namespace scrub {

// The scene-wide shine: a sparkle burst with its sound, played when a step is finished, an
// object is put away or a reward is granted. Lives on an object with a ParticleEmitter (further
// emitters on child objects burst with it) and an AudioSource holding the shine sound.
class EmitShineParticles final : public ShineEmitter<EmitShineParticles> {
    SCRUB_COMPONENT(EmitShineParticles)
public:
    // The same burst with the shine's emitters set where the work was done (each keeping its
    // place relative to the shine); a later burst without a place comes from there too.
    void EmitTheParticlesAt(Vec3 worldPosition);

protected:
    double burstSeconds() const override { return 2; }
    const char* purpose() const override { return "burst"; }
    // The sound plays from its start with the burst and stops with it.
    void sound(bool on) override;
};

}  // namespace scrub
