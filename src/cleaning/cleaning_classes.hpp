#pragma once

namespace scrub {
// The tidying screen, the dragged-object glide and the shine effects.
void registerCleaningClasses();
}  // namespace scrub
