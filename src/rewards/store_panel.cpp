#include "rewards/store_panel.hpp"

#include "ads/advertisement_manager.hpp"
#include "base/log.hpp"
#include "consent/google_analytics.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "rewards/item_unlocker.hpp"
#include "ui/button.hpp"

namespace scrub {

namespace {
void bindStorePanel(ClassBuilder<StorePanel>& b) {
    b.field("itemsTextures", &StorePanel::itemsTextures)
        .field("watchVideoButtons", &StorePanel::watchVideoButtons)
        .field("watchButtonGreyed", &StorePanel::watchButtonGreyed)
        .field("watchButtonComingSoon", &StorePanel::watchButtonComingSoon)
        .method("OnCategoryOneClicked", &StorePanel::OnCategoryOneClicked)
        .method("OnCategoryTwoClicked", &StorePanel::OnCategoryTwoClicked)
        .method("OnCategoryThreeClicked", &StorePanel::OnCategoryThreeClicked)
        .method("OnCloseButtonClicked", &StorePanel::OnCloseButtonClicked);
}

// The basin entry of the fixture kinds: the one thing the store sells so far.
constexpr const char* kCategoryOneKey = "2";
}  // namespace

SCRUB_DEFINE_COMPONENT(StorePanel, BasePanel, bindStorePanel)

const char* StorePanel::categoryName(int index) {
    switch (index) {
        case 0: return "Basin";
        case 1: return "Eggs Category";
        case 2: return "Bacons Category";
        default: return "";
    }
}

void StorePanel::Awake() { categoriesList.clear(); }

void StorePanel::Start() {
    GoogleAnalytics::LogScreenView(world(), "StoreScreen");
    if (GameManager* gm = managers(world()).game())
        if (auto item = gm->SelectionItemDictionary.at(kCategoryOneKey)) categoriesList.push_back(item);
    // A category with nothing behind it yet is disabled too, so a child is not offered a button
    // that only closes the store; it shows that it is still to come, not that it was bought.
    for (std::size_t i = 0; i < watchVideoButtons.size(); ++i) {
        if (i >= categoriesList.size() || !categoriesList[i]) greyOut(i, watchButtonComingSoon);
        else if (!categoriesList[i]->isLocked()) greyOut(i, watchButtonGreyed);
    }
}

void StorePanel::greyOut(std::size_t index, const Picture& look) {
    UITexture* button = watchVideoButtons[index].get();
    if (!button) {
        Log::warning("StorePanel: watchVideoButtons[" + std::to_string(index) + "] is not set");
        return;
    }
    if (!look.name.empty()) button->setPicture(look.name);
    if (UIButton* b = button->gameObject().GetComponent<UIButton>()) b->setIsEnabled(false);
}

void StorePanel::OnCategoryOneClicked() { onCategoryClicked(0, "OnCategoryOneClicked"); }
void StorePanel::OnCategoryTwoClicked() { onCategoryClicked(1, "OnCategoryTwoClicked"); }
void StorePanel::OnCategoryThreeClicked() { onCategoryClicked(2, "OnCategoryThreeClicked"); }

void StorePanel::onCategoryClicked(int index, const char* method) {
    const auto i = static_cast<std::size_t>(index);
    // A category with no item behind it is treated as bought: nothing to unlock.
    const bool offers = i < categoriesList.size() && categoriesList[i] && categoriesList[i]->isLocked();
    // The gate stands before the video only, over the store, which stays as it is on a wrong answer.
    auto go = [this, i, index, offers] {
        if (SoundManager* s = managers(world()).sound()) s->PlayButtonSound();
        if (auto* nav = managers(world()).navigation()) nav->PopMenu();
        if (!offers) return;
        ItemUnlocker* holder = managers(world()).unlocker();
        if (!holder) return;
        holder->itemToUnlockText = categoryName(index);
        if (i < itemsTextures.size()) {
            holder->itemToUnlockTexture = itemsTextures[i];
        } else {
            // Better no picture than the last opener's.
            holder->itemToUnlockTexture = Picture{};
            Log::warning("StorePanel: itemsTextures has no picture for category " + std::to_string(index + 1));
        }
        holder->itemToUnlock = categoriesList[i];
        if (auto* ads = managers(world()).ads()) ads->ShowAd(eAdsLoop::INCENTIVIZED);
    };
    if (offers) GrownUpGate::Ask(*this, method, go);
    else go();
}

void StorePanel::OnCloseButtonClicked() {
    if (SoundManager* s = managers(world()).sound()) s->PlayButtonSound();
    if (auto* nav = managers(world()).navigation()) nav->PopMenu();
}

}  // namespace scrub
