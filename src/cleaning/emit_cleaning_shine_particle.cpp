#include "cleaning/emit_cleaning_shine_particle.hpp"

#include "base/log.hpp"
#include "cleaning/shine_common.hpp"
#include "engine/world.hpp"
#include "ui/particles.hpp"

namespace scrub {

namespace {
void bindEmitCleaningShineParticle(ClassBuilder<EmitCleaningShineParticle>& b) {
    b.method("EmitTheParticles", &EmitCleaningShineParticle::EmitTheParticles)
        .method("StopEmittingParticles", &EmitCleaningShineParticle::StopEmittingParticles);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(EmitCleaningShineParticle, Component, bindEmitCleaningShineParticle)

Ref<EmitCleaningShineParticle> EmitCleaningShineParticle::instance;

EmitCleaningShineParticle* EmitCleaningShineParticle::Instance() {
    if (EmitCleaningShineParticle* e = shine::cachedOrFound(instance)) return e;
    static EmitCleaningShineParticle standIn;
    standIn.m_standIn = true;
    return &standIn;
}

void EmitCleaningShineParticle::setInstance(EmitCleaningShineParticle* e) { instance = e; }

void EmitCleaningShineParticle::Start() {
    instance = this;
    if (!gameObject().GetComponentInChildren<ParticleEmitter>())
        Log::error("EmitCleaningShineParticle on '" + gameObject().path() + "' has no ParticleEmitter to sparkle");
}

void EmitCleaningShineParticle::EmitTheParticles() {
    if (m_standIn) return;
    shine::setEmission(gameObject(), true);
    Invoke("StopEmittingParticles", 0.5);
}

void EmitCleaningShineParticle::StopEmittingParticles() {
    if (m_standIn) return;
    shine::setEmission(gameObject(), false);
}

}  // namespace scrub
