/*
 * Simulates short-lived particles and draws them as pictures or plain rectangles. Update ages and
 * moves the existing ones, removes the expired and then spawns new ones, so places freed in a
 * frame can be filled in the same frame. Burst uses the same spawn, which means the particle limit
 * holds for it too. Size and colour are not stored per particle; draw derives them from age.
 */
#include "ui/particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world.hpp"
#include "ui/ui_system.hpp"

namespace scrub {

namespace {
constexpr float kPi = 3.14159265358979f;

// 0..1 from the world's one generator; the same on every standard library, unlike the distributions.
float unit(std::mt19937& g) { return float(g() >> 8) * (1.f / 16777216.f); }

Color lerp(Color a, Color b, float t) {
    // The qualified name is needed, since this overload hides the float version inside the unnamed
    // namespace.
    return {scrub::lerp(a.r, b.r, t), scrub::lerp(a.g, b.g, t), scrub::lerp(a.b, b.b, t), scrub::lerp(a.a, b.a, t)};
}
}  // namespace

static void bindParticleEmitter(ClassBuilder<ParticleEmitter>& b) {
    b.field("emit", &ParticleEmitter::emit)
        .field("picture", &ParticleEmitter::picture)
        .field("rate", &ParticleEmitter::rate)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("startSize", &ParticleEmitter::startSize)
        .field("endSize", &ParticleEmitter::endSize)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("velocity", &ParticleEmitter::velocity)
        .field("gravity", &ParticleEmitter::gravity)
        .field("startColor", &ParticleEmitter::startColor)
        .field("endColor", &ParticleEmitter::endColor)
        .field("renderQueue", &ParticleEmitter::renderQueue)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .method("Burst", &ParticleEmitter::Burst);
}
SCRUB_DEFINE_COMPONENT(ParticleEmitter, Component, bindParticleEmitter)

void ParticleEmitter::spawn() {
    // Beyond the limit a spawn is dropped, not queued; a negative limit counts as 0.
    if (m_particles.size() >= static_cast<std::size_t>(std::max(0, maxParticles))) return;
    if (lifetime <= 0) return;
    const GameObject& o = gameObject();
    std::mt19937& g = world().random();
    // Centred on the object's up direction, so turning the emitter turns the spray.
    float deg = o.worldRotationZ() + 90 + (unit(g) - 0.5f) * spread;
    float rad = deg * kPi / 180.f;
    // Between 75 and 125 percent of speed: 150 gives 112.5 up to 187.5. The random numbers come
    // from the world's shared generator, so adding or reordering draws changes what later users of
    // it get.
    float s = speed * (0.75f + 0.5f * unit(g));
    Vec3 vel{std::cos(rad) * s, std::sin(rad) * s, 0};
    vel = vel + velocity * kVelocityScale;
    Particle p;
    p.pos = origin();
    p.vel = vel;
    p.age = 0;
    p.life = lifetime;
    p.spin = (unit(g) - 0.5f) * 180.f;
    p.angle = unit(g) * 360.f;
    m_particles.push_back(p);
}

Vec3 ParticleEmitter::origin() const { return m_origin ? *m_origin : gameObject().position(); }

void ParticleEmitter::Burst(int n) {
    for (int i = 0; i < n; ++i) spawn();
}

void ParticleEmitter::Update() {
    float dt = static_cast<float>(world().deltaTime());
    if (dt <= 0) return;
    for (Particle& p : m_particles) {
        p.age += dt;
        // Velocity is updated before position, so gravity already affects this frame's step.
        p.vel = p.vel + gravity * dt;
        p.pos = p.pos + p.vel * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
    if (!emit) {
        // Dropping the fraction keeps a leftover from before the pause out of the next emission.
        m_carry = 0;
        return;
    }
    // Fractions carry over between frames: a rate of 30 at 60 frames a second adds 0.5 each time
    // and spawns on every second frame.
    m_carry += rate * dt;
    while (m_carry >= 1) {
        spawn();
        // Taken off even when spawn refuses, so a full emitter builds up no backlog and the loop
        // ends.
        m_carry -= 1;
    }
}

void ParticleEmitter::draw(Renderer& r) const {
    for (const Particle& p : m_particles) {
        float t = p.life > 0 ? clamp01(p.age / p.life) : 1.f;
        float size = lerp(startSize, endSize, t);
        Color c = lerp(startColor, endColor, t);
        if (c.a <= 0 || size <= 0) continue;
        c.a = clamp01(c.a);
        Vec2 s = worldToScreen(world(), {p.pos.x, p.pos.y});
        // World angles grow counterclockwise and the quad's clockwise, hence the minus. Without a
        // picture the rectangle has half the side: 25 becomes 12.5.
        if (!picture.name.empty()) r.drawPicture(picture.name, {s.x, s.y, size, size, -p.angle}, c);
        else r.drawRect({s.x, s.y, size * 0.5f, size * 0.5f, -p.angle}, c);
    }
}

}  // namespace scrub
