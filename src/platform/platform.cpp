/*
 * Adds the box collider to the registry, then the UI classes.
 */
#include "platform/platform.hpp"

#include "platform/physics.hpp"
#include "platform/ui/ui_system.hpp"

namespace scrub {
void registerPlatformClasses() {
    Registry::add(BoxCollider::staticClass());
    registerUiClasses();
}
}  // namespace scrub
