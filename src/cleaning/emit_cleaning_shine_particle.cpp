#include "cleaning/emit_cleaning_shine_particle.hpp"

namespace scrub {

namespace {
void bindEmitCleaningShineParticle(ClassBuilder<EmitCleaningShineParticle>& b) {
    b.method("EmitTheParticles", &EmitCleaningShineParticle::EmitTheParticles)
        .method("StopEmittingParticles", &EmitCleaningShineParticle::StopEmittingParticles);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(EmitCleaningShineParticle, Component, bindEmitCleaningShineParticle)

}  // namespace scrub
