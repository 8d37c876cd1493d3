/*
 * Registers the core component classes and declares the permitted values of one setting. BasePanel
 * has its own line, as do the concrete components.
 */
#include "core/core_classes.hpp"

#include "base/settings.hpp"
#include "core/base_panel.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/navigation.hpp"
#include "core/sound_manager.hpp"
#include "core/touch_cue.hpp"
#include "engine/registry.hpp"

namespace scrub {
void registerCoreClasses() {
    Registry::add(GameManager::staticClass());
    Registry::add(GameNavigationController::staticClass());
    Registry::add(BasePanel::staticClass());
    Registry::add(SoundManager::staticClass());
    Registry::add(TouchCue::staticClass());
    Registry::add(GrownUpGate::staticClass());
    Registry::add(GrownUpGatePopup::staticClass());
    // A further gate mode would have to be added to this list as well.
    Settings::declareChoices("grownUpGate", {"on", "off"});
}
}  // namespace scrub
