#pragma once

namespace scrub {
// The tidying screen, the dragged-object glide, the washing tools and the shine effects.
void registerCleaningClasses();
}  // namespace scrub
