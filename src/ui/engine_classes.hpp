#pragma once

namespace scrub {
// Makes the engine layer's component classes known to scene files by name.
void registerEngineClasses();
}  // namespace scrub
