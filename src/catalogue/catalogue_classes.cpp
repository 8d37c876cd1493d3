/*
 * Adds the class object of SelectionScreenPanel to the Registry.
 */
#include "catalogue/catalogue_classes.hpp"

#include "catalogue/selection_screen_panel.hpp"
#include "engine/registry.hpp"

namespace scrub {
void registerCatalogueClasses() { Registry::add(SelectionScreenPanel::staticClass()); }
}  // namespace scrub
