/*
 * Adds the four menu component classes to the registry; a new menu class needs its line here too.
 */
#include "menus/menu_classes.hpp"

#include "engine/registry.hpp"
#include "menus/menus.hpp"

namespace scrub {
void registerMenuClasses() {
    Registry::add(MainMenuPanel::staticClass());
    Registry::add(PrivacyPolicyPanel::staticClass());
    Registry::add(settings::staticClass());
    Registry::add(BaseButtonsMenu::staticClass());
}
}  // namespace scrub
