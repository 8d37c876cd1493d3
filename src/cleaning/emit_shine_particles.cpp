#include "cleaning/emit_shine_particles.hpp"

#include "base/log.hpp"
#include "cleaning/shine_common.hpp"
#include "engine/world.hpp"
#include "ui/audio_source.hpp"
#include "ui/particles.hpp"

namespace scrub {

namespace {
void bindEmitShineParticles(ClassBuilder<EmitShineParticles>& b) {
    b.method("EmitTheParticles", &EmitShineParticles::EmitTheParticles)
        .method("StopEmittingParticles", &EmitShineParticles::StopEmittingParticles);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(EmitShineParticles, Component, bindEmitShineParticles)

Ref<EmitShineParticles> EmitShineParticles::instance;

EmitShineParticles* EmitShineParticles::Instance() {
    if (EmitShineParticles* e = shine::cachedOrFound(instance)) return e;
    static EmitShineParticles standIn;
    standIn.m_standIn = true;
    return &standIn;
}

void EmitShineParticles::setInstance(EmitShineParticles* e) { instance = e; }

void EmitShineParticles::Start() {
    instance = this;
    if (!gameObject().GetComponentInChildren<ParticleEmitter>())
        Log::error("EmitShineParticles on '" + gameObject().path() + "' has no ParticleEmitter to burst");
}

void EmitShineParticles::EmitTheParticles() {
    if (m_standIn) return;
    shine::setEmission(gameObject(), true);
    if (AudioSource* a = gameObject().GetComponent<AudioSource>()) a->Play();
    Invoke("StopEmittingParticles", 2);
}

void EmitShineParticles::EmitTheParticlesAt(Vec3 worldPosition) {
    if (m_standIn) return;
    const Vec3 from = gameObject().position();
    for (ParticleEmitter* p : gameObject().GetComponentsInChildren<ParticleEmitter>())
        p->setOrigin(worldPosition + (p->gameObject().position() - from));
    EmitTheParticles();
}

void EmitShineParticles::StopEmittingParticles() {
    if (m_standIn) return;
    if (AudioSource* a = gameObject().GetComponent<AudioSource>()) a->Stop();
    shine::setEmission(gameObject(), false);
}

}  // namespace scrub
