/*
 * Binds the short sparkle's start and stop under their method names and gives Managers its lookup.
 * EmitTheParticles schedules the stop by that name, so the bound string must match it.
 */
#include "cleaning/emit_cleaning_shine_particle.hpp"

#include "core/managers.hpp"

namespace scrub {

namespace {
void bindEmitCleaningShineParticle(ClassBuilder<EmitCleaningShineParticle>& b) {
    b.method("EmitTheParticles", &EmitCleaningShineParticle::EmitTheParticles)
        .method("StopEmittingParticles", &EmitCleaningShineParticle::StopEmittingParticles);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(EmitCleaningShineParticle, Component, bindEmitCleaningShineParticle)

EmitCleaningShineParticle* Managers::cleaningShine() const { return EmitCleaningShineParticle::inUse(m_world); }

}  // namespace scrub
