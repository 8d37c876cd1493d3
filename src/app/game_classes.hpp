#pragma once

namespace scrub {
// Makes every game class known to scene files: each source folder's own register…Classes().
void registerGameClasses();
}  // namespace scrub
