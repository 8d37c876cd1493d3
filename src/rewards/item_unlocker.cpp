#include "rewards/item_unlocker.hpp"

#include "cleaning/emit_shine_particles.hpp"
#include "core/game_manager.hpp"
#include "core/navigation.hpp"
#include "engine/world_services.hpp"
#include "rewards/reward_popups.hpp"

namespace scrub {

namespace {
// RewardUser is left out on purpose: the adapter calls it directly, and a "RewardUser"
// broadcast meant for surprise boxes must not pay the holder a second time.
void bindItemUnlocker(ClassBuilder<ItemUnlocker>& b) {
    b.field("itemToUnlockTexture", &ItemUnlocker::itemToUnlockTexture)
        .field("itemToUnlockText", &ItemUnlocker::itemToUnlockText);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(ItemUnlocker, Singleton<ItemUnlocker>, bindItemUnlocker)

void ItemUnlocker::RewardUser() {
    if (itemToUnlock) itemToUnlock->setIsLocked(false);
    world().Broadcast("UpdateUIChanges");
    EmitShineParticles::Instance()->EmitTheParticles();
    PlayerPrefs::Save();
    if (GameManager* gm = GameManager::Instance(); gm && gm->onUnlockCharacterClicked)
        world().Broadcast("NavigateToSelection");
    if (GameNavigationController* nav = GameNavigationController::Instance())
        nav->PushPanel(GameState::Congratulations,
                       {{kItemText, itemToUnlockText}, {kItemPicture, itemToUnlockTexture.name}});
}

}  // namespace scrub
