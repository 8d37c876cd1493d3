#pragma once

namespace scrub {
// Makes the classes of src/consent known to scene files (and only those).
void registerConsentClasses();
}  // namespace scrub
