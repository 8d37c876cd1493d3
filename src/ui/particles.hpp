#pragma once
#include <optional>
#include <vector>

#include "ui/widgets.hpp"

namespace scrub {

// Simple sprite particles. Drawn with the widgets: a render queue of 3000 sits at depth 0, and
// every step above or below moves it one depth.
class ParticleEmitter final : public Component {
    SCRUB_COMPONENT(ParticleEmitter)
public:
    bool emit = false;  // the emission switch
    Picture picture;
    float rate = 30;  // particles a second while emitting
    float lifetime = 1;  // seconds
    float startSize = 40;  // virtual pixels
    float endSize = 10;
    float speed = 150;  // pixels a second, in a random direction within spread
    float spread = 360;  // degrees
    // World velocity added to every particle, in engine units: 1 is 300 virtual pixels a second,
    // so (0.5, 0, 0) sprays gently to the right.
    Vec3 velocity;
    Vec3 gravity;  // pixels a second squared
    Color startColor, endColor{1, 1, 1, 0};
    std::int32_t renderQueue = 3000;
    std::int32_t maxParticles = 200;

    // Emits n particles at once, whatever the switch says.
    void Burst(int n);
    // New particles start at this world position instead of the object's, until cleared: a burst
    // where something happened, without moving the emitter's object and what it carries.
    void setOrigin(Vec3 worldPosition) { m_origin = worldPosition; }
    void clearOrigin() { m_origin.reset(); }
    // Where new particles start.
    Vec3 origin() const;
    std::size_t particleCount() const { return m_particles.size(); }
    float sortDepth() const { return static_cast<float>(renderQueue - 3000); }
    void draw(Renderer& r) const;

protected:
    void Update() override;

private:
    struct Particle {
        Vec3 pos, vel;
        float age, life, spin, angle;
    };
    void spawn();
    std::vector<Particle> m_particles;
    float m_carry = 0;
    std::optional<Vec3> m_origin;

public:
    static constexpr float kVelocityScale = 300;
};

}  // namespace scrub
