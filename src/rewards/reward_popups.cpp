/*
 * Runs three reward popups: the offer of a video, the try-later notice and the congratulations.
 * The two that show an item take its name and picture from the arguments of the push or else from
 * ItemUnlocker, and fit the picture to their own bound. Buttons close their popup through the
 * navigation controller's stack, while CongratzPopup closes itself through two timers in turn,
 * HidePopup and then PopPanel. A manager may be absent, so its pointer is checked before use.
 */
#include "rewards/reward_popups.hpp"

#include "ads/advertisement_manager.hpp"
#include "base/log.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "engine/world.hpp"
#include "rewards/item_unlocker.hpp"
#include "rewards/picture_fit.hpp"
#include "ui/tween.hpp"

namespace scrub {

namespace {
void buttonSound(World& w) {
    if (SoundManager* s = managers(w).sound()) s->PlayButtonSound();
}

void clearUnlockCharacterClicked(World& w) {
    if (GameManager* gm = managers(w).game(); gm && gm->onUnlockCharacterClicked) gm->onUnlockCharacterClicked = false;
}

// Shows an item in a picture and a label, either of which the scene may leave out.
void showItem(const Ref<UITexture>& picture, const Ref<UILabel>& name, const std::string& text, const Picture& shown,
              float bound, const char* who) {
    // A missing label does not keep the picture from being shown, nor the reverse.
    if (UILabel* l = name.get()) l->text = text;
    else Log::warning(std::string(who) + ": no label for the item's name is set");
    if (UITexture* t = picture.get()) fitPicture(*t, shown, bound);
    else Log::warning(std::string(who) + ": no texture for the item's picture is set");
}

// The item waiting in the holder; arguments given with the push take its place.
void showWaitingItem(World& w, const Ref<UITexture>& picture, const Ref<UILabel>& name, const PanelArguments& given,
                     float bound, const char* who) {
    ItemUnlocker* holder = managers(w).unlocker();
    // With neither a holder nor arguments the widgets keep what the scene gave them.
    if (!holder && given.empty()) return;
    static const std::string none;
    // Each value falls back by itself: a push that carries only kItemText takes the picture from
    // the holder.
    const std::string& text = given.text(kItemText, holder ? holder->itemToUnlockText : none);
    const Picture shown{given.text(kItemPicture, holder ? holder->itemToUnlockTexture.name : none)};
    showItem(picture, name, text, shown, bound, who);
}

void bindWatchVideoPopup(ClassBuilder<WatchVideoPopup>& b) {
    b.field("itemToUnlockTexture", &WatchVideoPopup::itemToUnlockTexture)
        .field("itemToUnloclText", &WatchVideoPopup::itemToUnloclText)
        .method("OnWatchVideoButtonClicked", &WatchVideoPopup::OnWatchVideoButtonClicked)
        .method("OnStoreButtonClicked", &WatchVideoPopup::OnStoreButtonClicked)
        .method("OnCancelButtonClicked", &WatchVideoPopup::OnCancelButtonClicked);
}

void bindTryLaterVideoPopup(ClassBuilder<TryLaterVideoPopup>& b) {
    b.method("OnOKButtonClicked", &TryLaterVideoPopup::OnOKButtonClicked);
}

void bindCongratzPopup(ClassBuilder<CongratzPopup>& b) {
    // Invoke refers to HidePopup and PopPanel by these strings, so the names must agree.
    b.field("imageHolder", &CongratzPopup::imageHolder)
        .field("imageName", &CongratzPopup::imageName)
        .method("HidePopup", &CongratzPopup::HidePopup)
        .method("PopPanel", &CongratzPopup::PopPanel);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(WatchVideoPopup, BasePanel, bindWatchVideoPopup)
SCRUB_DEFINE_COMPONENT(TryLaterVideoPopup, BasePanel, bindTryLaterVideoPopup)
SCRUB_DEFINE_COMPONENT(CongratzPopup, BasePanel, bindCongratzPopup)

// --- watch video

void WatchVideoPopup::Start() {
    showWaitingItem(world(), itemToUnlockTexture, itemToUnloclText, arguments(), kPictureBound, "WatchVideoPopup");
}

void WatchVideoPopup::OnWatchVideoButtonClicked() {
    // The popup stays while the gate asks, so a wrong answer leaves the child looking at the offer.
    GrownUpGate::Ask(*this, "OnWatchVideoButtonClicked", [this] {
        buttonSound(world());
        // The popup leaves the stack before the video starts; a pop afterwards could take away the
        // congratulations that RewardUser pushes.
        if (auto* n = managers(world()).navigation()) n->PopMenu();
        if (auto* ads = managers(world()).ads()) ads->ShowAd(eAdsLoop::INCENTIVIZED);
    });
}

void WatchVideoPopup::OnStoreButtonClicked() {
    buttonSound(world());
    if (auto* n = managers(world()).navigation()) {
        // Pop before push: the other way round the pop would close the store.
        n->PopMenu();
        n->PushPanel(GameState::Store);
    }
}

void WatchVideoPopup::OnCancelButtonClicked() {
    // ItemUnlocker::RewardUser broadcasts NavigateToSelection while this flag is set, so a
    // cancelled offer must not leave it behind for a later reward.
    clearUnlockCharacterClicked(world());
    buttonSound(world());
    world().Broadcast("ToggleSurprizeBoxClicked");
    if (auto* n = managers(world()).navigation()) n->PopMenu();
}

// --- try later

void TryLaterVideoPopup::Start() { clearUnlockCharacterClicked(world()); }

void TryLaterVideoPopup::OnOKButtonClicked() {
    buttonSound(world());
    if (auto* n = managers(world()).navigation()) n->PopMenu();
}

// --- congratulations

void CongratzPopup::Start() {
    showWaitingItem(world(), imageHolder, imageName, arguments(), kPictureBound, "CongratzPopup");
    // The timer starts even when there was no item to show, so such a popup closes by itself too.
    Invoke("HidePopup", kShowSeconds);
}

void CongratzPopup::HidePopup() {
    if (auto* fade = gameObject().GetComponentInChildren<TweenAlpha>()) fade->PlayForward();
    else Log::warning("CongratzPopup: no alpha tween to fade out with");
    // Runs with or without a tween, so the popup closes at second 6 (5 shown, 1 fading) even when
    // nothing fades.
    Invoke("PopPanel", kFadeSeconds);
}

void CongratzPopup::PopPanel() {
    GameNavigationController* n = managers(world()).navigation();
    if (!n) return;
    // When the popup was closed before its timer ran out (the back key, in object mode where the
    // timer outlives the shown popup), a blind pop would close whatever lies on top now.
    if (n->NavigationStackPeek() != GameState::Congratulations) {
        Log::warning("CongratzPopup: " + gameStateName(n->NavigationStackPeek()) +
                     " is on top, not the congratulations; leaving it");
        return;
    }
    n->PopMenu();
}

}  // namespace scrub
