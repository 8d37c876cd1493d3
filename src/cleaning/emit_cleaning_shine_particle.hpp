#pragma once
#include "cleaning/shine_common.hpp"

namespace scrub {

// A short, silent sparkle the scene may bind to an event (an object landing, say). Lives on an
// object with a ParticleEmitter; emitters on child objects sparkle with it.
class EmitCleaningShineParticle final : public ShineEmitter<EmitCleaningShineParticle> {
    SCRUB_COMPONENT(EmitCleaningShineParticle)

protected:
    double burstSeconds() const override { return 0.5; }
    const char* purpose() const override { return "sparkle"; }
};

}  // namespace scrub
