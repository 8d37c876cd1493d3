#pragma once

namespace scrub {
// Game manager, navigation, base panel and the analytics components.
void registerSpineClasses();
}  // namespace scrub
