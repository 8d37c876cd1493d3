#include "cleaning/set_render_queue.hpp"
#include "cleaning_fixture.hpp"
#include "ui/particles.hpp"
#include "ui/widgets.hpp"

using namespace scrub;
using scrub::test::CleaningWorld;

namespace {

const char* kEffects = R"({"name": "Effects", "children": [
  {"name": "Front", "components": [{"type": "ParticleEmitter"}, {"type": "SetRenderQueue", "renderQueue": 3050}]},
  {"name": "Plain", "components": [{"type": "ParticleEmitter"}]},
  {"name": "Unset", "components": [{"type": "ParticleEmitter", "renderQueue": 3100}, {"type": "SetRenderQueue"}]},
  {"name": "Picture", "components": [{"type": "UITexture", "depth": 7}, {"type": "SetRenderQueue", "renderQueue": 3050}]}]})";

TEST_F(CleaningWorld, EachEffectGetsItsOwnQueueForItsWholeLifeAndOthersKeepTheirs) {
    GameObject* fx = spawn("effects", kEffects);
    world.step(1.0 / 60);
    auto queue = [&](const char* name) { return fx->find(name)->GetComponent<ParticleEmitter>()->renderQueue; };
    EXPECT_EQ(queue("Front"), 3050);
    EXPECT_FLOAT_EQ(fx->find("Front")->GetComponent<ParticleEmitter>()->sortDepth(), 50);
    EXPECT_EQ(queue("Plain"), 3000);
    // No number of its own in the scene: 0, drawn beneath everything.
    EXPECT_EQ(queue("Unset"), 0);
    // Without a particle effect there is nothing to change.
    EXPECT_EQ(fx->find("Picture")->GetComponent<SetRenderQueue>()->material(), nullptr);
    EXPECT_EQ(fx->find("Picture")->GetComponent<UITexture>()->depth, 7);
    world.runSeconds(1);
    EXPECT_EQ(queue("Front"), 3050);

    // Removing the behaviour drops its copy; the effect keeps drawing where it was put.
    SetRenderQueue* srq = fx->find("Front")->GetComponent<SetRenderQueue>();
    ASSERT_NE(srq->material(), nullptr);
    world.Destroy(srq);
    world.step(1.0 / 60);
    EXPECT_EQ(fx->find("Front")->GetComponent<SetRenderQueue>(), nullptr);
    EXPECT_EQ(queue("Front"), 3050);
}

}  // namespace
