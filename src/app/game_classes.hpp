#pragma once

namespace scrub {
// Makes every game class known to scene files (each source folder's own register…Classes()) and
// hands the reward holder's call to the demo video adapter.
void registerGameClasses();
}  // namespace scrub
