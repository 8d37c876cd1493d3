#pragma once

namespace scrub {
// Sound, ads and consent classes.
void registerServiceClasses();
}  // namespace scrub
