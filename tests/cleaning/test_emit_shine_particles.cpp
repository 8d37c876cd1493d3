#include "cleaning/emit_cleaning_shine_particle.hpp"
#include "cleaning/emit_shine_particles.hpp"
#include "cleaning_fixture.hpp"
#include "core/managers.hpp"
#include "ui/audio_source.hpp"
#include "ui/particles.hpp"

using namespace scrub;
using scrub::test::CleaningWorld;

namespace {

// The scene-wide shine: sparkles on the object, stars on a child, and the shine sound.
const char* kShine = R"({"name": "Shine",
  "components": [{"type": "EmitShineParticles"}, {"type": "AudioSource", "clip": "shine"},
                 {"type": "ParticleEmitter", "picture": "sparkle", "rate": 60}],
  "children": [{"name": "Stars", "components": [{"type": "ParticleEmitter", "picture": "star", "rate": 20}]}]})";

struct ShineTest : CleaningWorld {
    GameObject* shine = nullptr;
    ParticleEmitter* sparkles = nullptr;
    ParticleEmitter* stars = nullptr;
    void SetUp() override {
        // Longer than a burst, so only the scheduled stop can end it.
        audio.setClipLength("shine", 3);
        shine = spawn("shine", kShine);
        ASSERT_NE(shine, nullptr);
        sparkles = shine->GetComponent<ParticleEmitter>();
        stars = shine->find("Stars")->GetComponent<ParticleEmitter>();
        // One step lets the component start, so that Instance() can find it in the tests.
        world.step(1.0 / 60);
    }
    // Not the opposite of quiet(): with just one of the two emitters running, both return false.
    bool bursting() const { return sparkles->emit && stars->emit; }
    bool quiet() const { return !sparkles->emit && !stars->emit; }
    bool soundOn() const { return shine->GetComponent<AudioSource>()->isPlaying(); }
    // Steps until the game time reaches t.
    void until(double t) {
        while (world.time() < t - 1e-6) world.step(1.0 / 60);
    }
};

TEST_F(ShineTest, ABurstSparklesWithItsSoundAndStopsTwoSecondsLater) {
    const double t0 = world.time();
    managers(world).shine()->EmitTheParticles();
    EXPECT_TRUE(bursting());
    EXPECT_EQ(played("shine", "play"), 1);
    world.runSeconds(0.5);
    EXPECT_GT(sparkles->particleCount(), 10u);
    EXPECT_GT(stars->particleCount(), 3u);
    until(t0 + 1.95);
    EXPECT_TRUE(bursting());
    EXPECT_TRUE(soundOn());
    until(t0 + 2.05);
    EXPECT_TRUE(quiet());
    EXPECT_FALSE(soundOn());
}

// A burst where the work was done: both emitters start there, the stars keeping their place
// beside the sparkles, and the shine (with whatever it carries) stays where the scene put it; a
// later burst without a place comes from the last one.
TEST_F(ShineTest, ABurstAtAPlaceMovesItsEmittersNotTheShine) {
    shine->setPosition({100, 50, 0});
    shine->find("Stars")->localPosition = {10, -20, 0};
    const Vec3 shineAt = shine->position();
    const Vec3 starsAt = shine->find("Stars")->position();
    managers(world).shine()->EmitTheParticlesAt({-300, 200, 0});
    EXPECT_EQ(shine->position(), shineAt);
    EXPECT_EQ(shine->find("Stars")->position(), starsAt);
    EXPECT_EQ(sparkles->origin(), (Vec3{-300, 200, 0}));
    EXPECT_EQ(stars->origin(), (Vec3{-300, 200, 0}) + (starsAt - shineAt));
    EXPECT_TRUE(bursting());
    world.runSeconds(2.5);
    managers(world).shine()->EmitTheParticles();
    EXPECT_EQ(sparkles->origin(), (Vec3{-300, 200, 0}));
}

TEST_F(ShineTest, ASecondCallRestartsTheSoundButTheFirstScheduledStopEndsBoth) {
    const double t0 = world.time();
    EmitShineParticles* e = managers(world).shine();
    e->EmitTheParticles();
    until(t0 + 1.5);
    e->EmitTheParticles();
    EXPECT_EQ(played("shine", "play"), 2);
    until(t0 + 1.95);
    EXPECT_TRUE(bursting());
    until(t0 + 2.05);
    EXPECT_TRUE(quiet());
    EXPECT_FALSE(soundOn());
    // The second stop, due at 3.5 s, finds everything already stopped and starts nothing.
    until(t0 + 3.6);
    EXPECT_TRUE(quiet());
    EXPECT_EQ(played("shine", "play"), 2);
}

TEST_F(ShineTest, TheLastStartedEmitterIsUsedAndAGoneOneIsLookedUpAgain) {
    EmitShineParticles* first = shine->GetComponent<EmitShineParticles>();
    EXPECT_EQ(managers(world).shine(), first);
    GameObject* other = spawn("shine2", R"({"name": "OtherShine",
      "components": [{"type": "EmitShineParticles"}, {"type": "ParticleEmitter"}]})");
    world.step(1.0 / 60);
    EmitShineParticles* second = other->GetComponent<EmitShineParticles>();
    EXPECT_EQ(managers(world).shine(), second);
    world.Destroy(other);
    world.step(1.0 / 60);
    EXPECT_EQ(managers(world).shine(), first);
}

TEST(ShineWithoutEmitter, CallsDoNothingAndTheCallerGoesOn) {
    World world;
    Log::clear();
    EmitShineParticles* e = managers(world).shine();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->inScene());
    e->EmitTheParticles();
    e->StopEmittingParticles();
    world.runSeconds(2.5);
    EXPECT_FALSE(managers(world).cleaningShine()->inScene());
    managers(world).cleaningShine()->EmitTheParticles();
    world.runSeconds(1);
    EXPECT_TRUE(Log::records().empty());
}

// The line names the class, its object and what its missing emitter was for.
TEST_F(CleaningWorld, AShineWithoutAnEmitterSaysSoWhenItStarts) {
    const struct {
        const char* type;
        const char* purpose;
    } cases[] = {{"EmitShineParticles", "burst"}, {"EmitCleaningShineParticle", "sparkle"}};
    for (const auto& c : cases) {
        GameObject* o = spawn(c.type, std::string(R"({"name": "Bare", "components": [{"type": ")") + c.type + R"("}]})");
        ASSERT_NE(o, nullptr) << c.type;
        world.step(1.0 / 60);
        EXPECT_TRUE(loggedError(std::string(c.type) + " on '" + o->path() + "' has no ParticleEmitter to " + c.purpose));
        world.Destroy(o);
    }
}

TEST_F(CleaningWorld, TheCleaningSparkleIsSilentAndStopsAfterHalfASecond) {
    GameObject* o = spawn("sparkle", R"({"name": "Sparkle",
      "components": [{"type": "EmitCleaningShineParticle"}, {"type": "AudioSource", "clip": "shine"},
                     {"type": "ParticleEmitter", "picture": "sparkle"}]})");
    world.step(1.0 / 60);
    ASSERT_EQ(managers(world).cleaningShine(), o->GetComponent<EmitCleaningShineParticle>());
    const double t0 = world.time();
    // Bound in the scene and called by name, as a tween's end would.
    o->SendMessage("EmitTheParticles");
    ParticleEmitter* p = o->GetComponent<ParticleEmitter>();
    EXPECT_TRUE(p->emit);
    while (world.time() < t0 + 0.45) world.step(1.0 / 60);
    EXPECT_TRUE(p->emit);
    world.runSeconds(0.1);
    EXPECT_FALSE(p->emit);
    EXPECT_TRUE(audio.events.empty());
}

}  // namespace
