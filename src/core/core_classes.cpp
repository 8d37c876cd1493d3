#include "core/core_classes.hpp"

#include "core/base_panel.hpp"
#include "core/game_manager.hpp"
#include "core/navigation.hpp"
#include "core/sound_manager.hpp"
#include "platform/registry.hpp"

namespace scrub {
void registerCoreClasses() {
    Registry::add(GameManager::staticClass());
    Registry::add(GameNavigationController::staticClass());
    Registry::add(BasePanel::staticClass());
    Registry::add(SoundManager::staticClass());
}
}  // namespace scrub
