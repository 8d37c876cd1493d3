#include "rewards/item_unlocker.hpp"

#include "cleaning/emit_shine_particles.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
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

ItemUnlocker* Managers::unlocker() const { return ItemUnlocker::Instance(m_world); }

void ItemUnlocker::RewardUser() {
    if (itemToUnlock) itemToUnlock->setIsLocked(false);
    world().Broadcast("UpdateUIChanges");
    managers(world()).shine()->EmitTheParticles();
    PlayerPrefs(world()).Save();
    if (GameManager* gm = managers(world()).game(); gm && gm->onUnlockCharacterClicked)
        world().Broadcast("NavigateToSelection");
    if (GameNavigationController* nav = managers(world()).navigation())
        nav->PushPanel(GameState::Congratulations,
                       {{kItemText, itemToUnlockText}, {kItemPicture, itemToUnlockTexture.name}});
}

}  // namespace scrub
