#pragma once
#include <memory>
#include <string>

#include "core/base_item.hpp"
#include "core/singleton.hpp"

namespace scrub {

// The reward holder: the item waiting to be unlocked by a rewarded video, with the name and
// picture the popups show for it. Every opener fills the three fields, then pushes
// WatchVideoPopup (or asks for the video itself, as the store does).
class ItemUnlocker final : public Singleton<ItemUnlocker> {
    SCRUB_COMPONENT(ItemUnlocker)
public:
    Picture itemToUnlockTexture;
    std::string itemToUnlockText;
    // Shared with the catalogue; null until an opener sets it. Nothing clears it after a reward.
    std::shared_ptr<BaseItem> itemToUnlock;

    // Grants the waiting item: unlock, refresh every active screen, sparkle, save, and the
    // congratulations popup. Called by the rewarded-video adapter once a video has been watched.
    void RewardUser();
};

}  // namespace scrub
