#include "platform/platform.hpp"

#include "platform/physics.hpp"

namespace scrub {
void registerPlatformClasses() { Registry::add(BoxCollider::staticClass()); }
}  // namespace scrub
