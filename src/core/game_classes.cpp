#include "core/game_classes.hpp"

namespace scrub {
void registerGameClasses() {}
}  // namespace scrub
