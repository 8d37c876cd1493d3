/*
 * Adds the four menu components to the Registry; their bindings by name are in menus.cpp.
 */
#include "menus/menu_classes.hpp"

#include "menus/menus.hpp"
#include "platform/registry.hpp"

namespace scrub {
void registerMenuClasses() {
    Registry::add(MainMenuPanel::staticClass());
    Registry::add(PrivacyPolicyPanel::staticClass());
    Registry::add(settings::staticClass());
    Registry::add(BaseButtonsMenu::staticClass());
}
}  // namespace scrub
