#pragma once

namespace scrub {
// The fixture selection screen.
void registerCatalogueClasses();
}  // namespace scrub
