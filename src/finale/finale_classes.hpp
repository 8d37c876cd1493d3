#pragma once

namespace scrub {
// Makes the final scene, screenshot, share and rating classes known to scene files by name.
void registerFinaleClasses();
}  // namespace scrub
