#include "cleaning/cleaning_classes.hpp"

#include "cleaning/cleaning_panel.hpp"
#include "cleaning/emit_cleaning_shine_particle.hpp"
#include "cleaning/emit_shine_particles.hpp"
#include "cleaning/item_placement.hpp"
#include "cleaning/set_render_queue.hpp"
#include "cleaning/tool_controller.hpp"

namespace scrub {
void registerCleaningClasses() {
    Registry::add(ToolController::staticClass());
    Registry::add(EmitShineParticles::staticClass());
    Registry::add(EmitCleaningShineParticle::staticClass());
    Registry::add(SetRenderQueue::staticClass());
    Registry::add(CleaningPanel::staticClass());
    Registry::add(ItemPlacement::staticClass());
}
}  // namespace scrub
