#pragma once

namespace scrub {
// Makes the game's component classes known to scene files by name.
void registerGameClasses();
}  // namespace scrub
