/*
 * Registers the box collider directly and leaves the UI classes to registerUiClasses.
 */
#include "ui/engine_classes.hpp"

#include "engine/physics.hpp"
#include "ui/ui_system.hpp"

namespace scrub {
void registerEngineClasses() {
    Registry::add(BoxCollider::staticClass());
    registerUiClasses();
}
}  // namespace scrub
