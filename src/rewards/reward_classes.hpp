#pragma once

namespace scrub {
// The reward holder, its popups and the store.
void registerRewardClasses();
}  // namespace scrub
