#include "cleaning/set_render_queue.hpp"

#include "ui/particles.hpp"

namespace scrub {

namespace {
void bindSetRenderQueue(ClassBuilder<SetRenderQueue>& b) { b.field("renderQueue", &SetRenderQueue::renderQueue); }
}  // namespace

SCRUB_DEFINE_COMPONENT(SetRenderQueue, Component, bindSetRenderQueue)

void SetRenderQueue::Start() {
    // Particle effects are the only things drawn by render queue; widgets go by depth.
    ren = gameObject().GetComponent<ParticleEmitter>();
    ParticleEmitter* r = ren.get();
    if (!r) return;
    mMat = std::make_unique<Material>(Material{r->renderQueue});
    mMat->renderQueue = renderQueue;
    r->renderQueue = mMat->renderQueue;
}

void SetRenderQueue::OnDestroy() { mMat.reset(); }

}  // namespace scrub
