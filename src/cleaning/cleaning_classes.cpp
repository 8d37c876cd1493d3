/*
 * Adds the cleaning component classes to the Registry in a single call, each through its own
 * staticClass().
 */
#include "cleaning/cleaning_classes.hpp"

#include "cleaning/apply_brush.hpp"
#include "cleaning/apply_conditioner.hpp"
#include "cleaning/cleaning_panel.hpp"
#include "cleaning/emit_cleaning_shine_particle.hpp"
#include "cleaning/emit_shine_particles.hpp"
#include "cleaning/item_placement.hpp"
#include "cleaning/set_render_queue.hpp"
#include "cleaning/shampu.hpp"
#include "cleaning/shower.hpp"
#include "cleaning/soap.hpp"
#include "cleaning/tool_controller.hpp"
#include "cleaning/tool_station.hpp"
#include "cleaning/towel.hpp"

namespace scrub {
void registerCleaningClasses() {
    Registry::add(ToolController::staticClass());
    Registry::add(EmitShineParticles::staticClass());
    Registry::add(EmitCleaningShineParticle::staticClass());
    Registry::add(SetRenderQueue::staticClass());
    Registry::add(CleaningPanel::staticClass());
    Registry::add(ItemPlacement::staticClass());
    // ContactTool and FoamTool, the bases behind ApplyBrush and ApplyConditionerBlob, have no
    // entry here: both leave rule() pure virtual, so neither can exist as an object of its own. A
    // concrete tool built on them is added under its own class, as these two are.
    Registry::add(ApplyBrush::staticClass());
    Registry::add(Becteria::staticClass());
    Registry::add(Shampu::staticClass());
    Registry::add(Shower::staticClass());
    Registry::add(Shower1Script::staticClass());
    Registry::add(Soap::staticClass());
    Registry::add(ApplyConditioner::staticClass());
    Registry::add(ApplyConditionerBlob::staticClass());
    Registry::add(Towel::staticClass());
    Registry::add(ToolStation::staticClass());
}
}  // namespace scrub
