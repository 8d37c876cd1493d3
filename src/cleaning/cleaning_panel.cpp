/*
 * Leads the player through tidying a room one object at a time, then on to the fixtures. Start
 * resets the progress and switches on the first object; each later EnableNextItem call switches on
 * the next, with toolSequenceNumber as the only record of how far the sequence has come. The
 * buttons leave by pushing a game state on the navigation controller.
 */
#include "cleaning/cleaning_panel.hpp"

#include <string>

#include "ads/advertisement_manager.hpp"
#include "base/log.hpp"
#include "consent/google_analytics.hpp"
#include "core/fixture_kinds.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "engine/physics.hpp"
#include "ui/drag.hpp"
#include "ui/tween.hpp"

namespace scrub {

namespace {
void bindCleaningPanel(ClassBuilder<CleaningPanel>& b) {
    b.field("screenItems", &CleaningPanel::screenItems)
        .field("gestures", &CleaningPanel::gestures)
        .field("bin", &CleaningPanel::bin)
        .field("nextButton", &CleaningPanel::nextButton)
        .method("EnableNextItem", &CleaningPanel::EnableNextItem)
        .method("NextButtonclick", &CleaningPanel::NextButtonclick)
        .method("ReplayButton", &CleaningPanel::ReplayButton);
}

void push(World& w, GameState g) {
    if (GameNavigationController* nav = managers(w).navigation()) nav->PushPanel(g);
    else Log::error("CleaningPanel: no GameNavigationController to show " + gameStateName(g));
}

void clickSound(World& w) {
    if (SoundManager* s = managers(w).sound()) s->PlayButtonClickSound();
}
}  // namespace

SCRUB_DEFINE_COMPONENT(CleaningPanel, BasePanel, bindCleaningPanel)

void CleaningPanel::Start() {
    // Entering this screen clears the finished flag of every fixture the GameManager holds.
    if (GameManager* gm = managers(world()).game())
        for (auto& f : gm->fixtures) f.finished = false;
    if (SoundManager* s = managers(world()).sound()) s->PlayDisgustingSound();
    // The counter must be 0 before the call below, which uses it as the index of the object to
    // switch on and leaves it at 1 on success.
    toolSequenceNumber = 0;
    EnableNextItem();
    GoogleAnalytics::LogScreenView(world(), "Arrangement Screen");
    AdvertisementManager* ads = managers(world()).ads();
    // The ads manager is needed only for this last question, so without it the first object is
    // already on and just the next button is left as the scene set it.
    if (!ads) {
        Log::error("CleaningPanel: no AdvertisementManager to ask whether the player is returning");
        return;
    }
    if (ads->firstSessionPlayed()) {
        if (GameObject* next = nextButton.get()) next->SetActive(true);
        else Log::error("CleaningPanel: nextButton is not set");
    }
}

void CleaningPanel::EnableNextItem() {
    const std::int32_t n = toolSequenceNumber;
    // The call after the last object ends here quietly. The shorter list sets the limit: with 10
    // objects and 9 gestures, the object at index 9 is not switched on.
    if (n < 0 || static_cast<std::size_t>(n) >= screenItems.size() || static_cast<std::size_t>(n) >= gestures.size())
        return;
    GameObject* item = screenItems[static_cast<std::size_t>(n)].get();
    GameObject* gesture = gestures[static_cast<std::size_t>(n)].get();
    UIDragObject* drag = item ? item->GetComponent<UIDragObject>() : nullptr;
    BoxCollider* collider = item ? item->GetComponent<BoxCollider>() : nullptr;
    TweenScale* pulse = item ? item->GetComponent<TweenScale>() : nullptr;
    // Everything is checked before anything is switched on, so an object is never left half
    // enabled. Only the first missing part is named, and the counter stays put, so another call
    // tries the same object again.
    const char* missing = !item       ? "no object"
                          : !gesture  ? "no gesture"
                          : !drag     ? "no UIDragObject"
                          : !collider ? "no BoxCollider"
                          : !pulse    ? "no TweenScale"
                                      : nullptr;
    if (missing) {
        Log::error("CleaningPanel: screen item " + std::to_string(n) + " has " + missing + "; nothing is switched on");
        return;
    }
    drag->setEnabled(true);
    collider->setEnabled(true);
    pulse->PlayForward();
    gesture->SetActive(true);
    toolSequenceNumber = n + 1;
    // The counter has already advanced: switching on index 7 makes it 8, and the bin appears
    // together with that object. The equality holds for one step only, so later objects do not
    // touch the bin.
    if (toolSequenceNumber == kBinDueAt) {
        if (GameObject* b = bin.get()) b->SetActive(true);
        else Log::error("CleaningPanel: bin is not set");
    }
}

void CleaningPanel::NextButtonclick() {
    clickSound(world());
    // The first fixture comes from the fixture table's helper, so this panel does not name one
    // itself.
    push(world(), firstFixtureState());
}

void CleaningPanel::ReplayButton() {
    clickSound(world());
    push(world(), GameState::CleaningScene);
}

}  // namespace scrub
