#pragma once

namespace scrub {
// Makes the classes of src/ads known to scene files (and only those).
void registerAdsClasses();
}  // namespace scrub
