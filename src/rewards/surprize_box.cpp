/*
 * Runs an icon that shows itself after a delay and offers the next locked item of its list. Start
 * builds the list, hides the icon and sets a timer; TurnOnIcon, TurnOffIcon and TurnOffSurprizeBox
 * then follow one another through Invoke. A click hands the item to the ItemUnlocker and opens the
 * video popup, leaving surprizeBoxClick and surprizeBoxItemIndex behind for RewardUser, which
 * moves the stored position on. ToggleSurprizeBoxClicked withdraws that pending claim.
 */
#include "rewards/surprize_box.hpp"

#include <algorithm>

#include "ads/advertisement_manager.hpp"
#include "base/log.hpp"
#include "cleaning/emit_shine_particles.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "core/sound_manager.hpp"
#include "engine/world_services.hpp"
#include "rewards/item_unlocker.hpp"
#include "rewards/reward_items.hpp"
#include "ui/tween.hpp"

namespace scrub {

namespace {
constexpr const char* kWho = "SurprizeBox";

void bindSurprizeBox(ClassBuilder<SurprizeBox>& b) {
    using S = SurprizeBox;
    b.field("categoriesText", &S::categoriesText)
        .field("categoriesTextures", &S::categoriesTextures)
        .field("boxItems", &S::boxItems)
        .method("TurnOnIcon", &S::TurnOnIcon)
        .method("TurnOffIcon", &S::TurnOffIcon)
        .method("TurnOffSurprizeBox", &S::TurnOffSurprizeBox)
        .method("OnSurprizeBoxClicked", &S::OnSurprizeBoxClicked)
        .method("RewardUser", &S::RewardUser)
        .method("ToggleSurprizeBoxClicked", &S::ToggleSurprizeBoxClicked);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(SurprizeBox, Component, bindSurprizeBox)

std::int32_t SurprizeBox::nextLocked(std::int32_t from) const {
    // A negative start counts as 0, and the final min brings a start beyond the list back to the
    // count. With items 0 and 1 of three unlocked, a start of 0 gives 2; a start of 7 gives 3,
    // meaning nothing is left.
    std::int32_t p = std::max<std::int32_t>(from, 0);
    while (p < itemsToUnlockCount && !itemsToUnlock[std::size_t(p)]->isLocked()) ++p;
    return std::min(p, itemsToUnlockCount);
}

void SurprizeBox::Start() {
    const PlayerPrefs prefs(world());
    itemsToUnlock = catalogueItems(world(), boxItems, kWho);
    const std::size_t shown = std::min(categoriesText.size(), categoriesTextures.size());
    if (itemsToUnlock.size() > shown) {
        Log::warning(std::string(kWho) + " on '" + gameObject().name() + "': " + std::to_string(itemsToUnlock.size()) +
                     " items but names and pictures for " + std::to_string(shown) + "; the rest are left out");
        // After this cut one index is valid in all three lists, which OnSurprizeBoxClicked relies
        // on: five items with four names and three pictures leave three.
        itemsToUnlock.resize(shown);
    }
    // nextLocked reads this count, so it has to be set before the call below.
    itemsToUnlockCount = static_cast<std::int32_t>(itemsToUnlock.size());

    const std::int32_t first = nextLocked(0);
    prefs.SetInt(SBOX_ITEMS, first);
    prefs.Save();
    gameObject().SetActive(false);
    if (first == itemsToUnlockCount || surprizeBoxUsed) return;
    AdvertisementManager* ads = managers(world()).ads();
    // Without an advertisement manager the longer first-session delay applies.
    Invoke("TurnOnIcon", ads && ads->firstSessionPlayed() ? kShowAfterFirstSession : kShowOnFirstSession);
}

void SurprizeBox::TurnOnIcon() {
    if (EmitShineParticles* shine = managers(world()).shine()) shine->EmitTheParticles();
    gameObject().SetActive(true);
    Invoke("TurnOffIcon", kShownFor);
}

void SurprizeBox::TurnOffIcon() {
    if (auto* scale = gameObject().GetComponent<TweenScale>()) scale->PlayReverse();
    else Log::warning(std::string(kWho) + " on '" + gameObject().name() + "': no scale tween to shrink away with");
    Invoke("TurnOffSurprizeBox", kShrinkFor);
}

void SurprizeBox::TurnOffSurprizeBox() {
    surprizeBoxUsed = true;
    gameObject().SetActive(false);
}

void SurprizeBox::OnSurprizeBoxClicked() {
    const PlayerPrefs prefs(world());
    if (SoundManager* s = managers(world()).sound()) s->PlayButtonSound();
    surprizeBoxClick = true;
    // The search goes on from the stored position because an item may have been unlocked elsewhere
    // since: with 1 stored and item 1 open by now, item 2 is offered.
    const std::int32_t p = nextLocked(prefs.GetInt(SBOX_ITEMS, 0));
    prefs.SetInt(SBOX_ITEMS, p);
    prefs.Save();
    if (p >= itemsToUnlockCount) return;
    const std::size_t i = std::size_t(p);
    if (ItemUnlocker* holder = managers(world()).unlocker()) {
        holder->itemToUnlock = itemsToUnlock[i];
        holder->itemToUnlockText = categoriesText[i];
        holder->itemToUnlockTexture = categoriesTextures[i];
    }
    // The place after the offered item. Only RewardUser stores it, so a tap without a reward
    // leaves the same item on offer.
    surprizeBoxItemIndex = p + 1;
    if (GameNavigationController* nav = managers(world()).navigation()) nav->PushPanel(GameState::WatchVideoPopup);
    else Log::error(std::string(kWho) + ": no GameNavigationController to offer the video");
}

void SurprizeBox::RewardUser() {
    if (!surprizeBoxClick) return;
    PlayerPrefs(world()).SetInt(SBOX_ITEMS, surprizeBoxItemIndex);
    TurnOffSurprizeBox();
}

void SurprizeBox::ToggleSurprizeBoxClicked() { surprizeBoxClick = false; }

}  // namespace scrub
