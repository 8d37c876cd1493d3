#pragma once

namespace scrub {
// Makes the classes of src/core known to scene files (and only those).
void registerCoreClasses();
}  // namespace scrub
