#pragma once

namespace scrub {
// Makes the classes of src/menus known to scene files (and only those).
void registerMenuClasses();
}  // namespace scrub
