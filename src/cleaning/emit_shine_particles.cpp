/*
 * Moves the scene-wide shine to where work was done: the emitters' origins are set first, then the
 * inherited timed burst runs and calls back into sound().
 */
#include "cleaning/emit_shine_particles.hpp"

#include "core/managers.hpp"
#include "ui/audio_source.hpp"

namespace scrub {

namespace {
void bindEmitShineParticles(ClassBuilder<EmitShineParticles>& b) {
    b.method("EmitTheParticles", &EmitShineParticles::EmitTheParticles)
        .method("StopEmittingParticles", &EmitShineParticles::StopEmittingParticles);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(EmitShineParticles, Component, bindEmitShineParticles)

EmitShineParticles* Managers::shine() const { return EmitShineParticles::inUse(m_world); }

void EmitShineParticles::EmitTheParticlesAt(Vec3 worldPosition) {
    if (!inScene()) return;
    const Vec3 from = gameObject().position();
    // With the shine at x 10 and a child emitter at x 13, a target of x 100 puts that emitter's
    // origin at 103.
    for (ParticleEmitter* p : gameObject().GetComponentsInChildren<ParticleEmitter>())
        p->setOrigin(worldPosition + (p->gameObject().position() - from));
    EmitTheParticles();
}

void EmitShineParticles::sound(bool on) {
    AudioSource* a = gameObject().GetComponent<AudioSource>();
    if (!a) return;
    if (on) a->Play();
    else a->Stop();
}

}  // namespace scrub
