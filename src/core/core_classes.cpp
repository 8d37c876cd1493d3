/*
 * Registers the core components, both grown-up gate classes included, and declares the values of
 * one setting along with them.
 */
#include "core/core_classes.hpp"

#include "core/base_panel.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/navigation.hpp"
#include "core/sound_manager.hpp"
#include "core/touch_cue.hpp"
#include "platform/registry.hpp"
#include "platform/settings.hpp"

namespace scrub {
void registerCoreClasses() {
    Registry::add(GameManager::staticClass());
    Registry::add(GameNavigationController::staticClass());
    Registry::add(BasePanel::staticClass());
    Registry::add(SoundManager::staticClass());
    Registry::add(TouchCue::staticClass());
    Registry::add(GrownUpGate::staticClass());
    Registry::add(GrownUpGatePopup::staticClass());
    // Lists "on" and "off" as the choices for this setting; code that reads it relies on these
    // spellings.
    Settings::declareChoices("grownUpGate", {"on", "off"});
}
}  // namespace scrub
