/*
 * Shows the chosen fixtures, repeats the celebration sound and handles the buttons of the last
 * screen. The rating offer is a small state machine: a timer from Start() calls OfferRating(),
 * which either opens the panel or sets m_offerWaiting. While that flag is set, a return to the top
 * of the navigation stack or the buttons coming back starts a new short timer. isRate on the game
 * manager ends the offers for the run.
 */
#include "finale/final_scene.hpp"

#include <algorithm>

#include "ads/advertisement_manager.hpp"
#include "base/log.hpp"
#include "consent/google_analytics.hpp"
#include "core/fixture_kinds.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "finale/capture_screen_shot.hpp"
#include "finale/native_share_test.hpp"

namespace scrub {

namespace {

void clickSound(World& w) {
    if (auto* s = managers(w).sound()) s->PlayButtonClickSound();
}

// A choice outside the authored pictures keeps the widget's own picture rather than reading past them.
void show(const FixtureKind& kind, const FinalScene::Shown& f, const GameManager& gm) {
    UITexture* t = f.widget.get();
    if (!t) return;
    const std::int32_t number = gm.fixture(kind).number;
    // The choice is a model key, not an index: with the bath tubs' keys 0, 2, 4, choice 4 is the
    // third picture, at index 2. A negative position, or one past the pictures set in the scene,
    // is caught below.
    const std::int32_t at = modelPosition(kind, number);
    if (at < 0 || at >= static_cast<std::int32_t>(f.pictures.size())) {
        Log::warning(std::string("FinalScene: no ") + kind.name + " picture for choice " + std::to_string(number) +
                     "; the authored one stays");
        return;
    }
    t->setPicture(f.pictures[static_cast<std::size_t>(at)].name);
}

bool onStack(GameNavigationController& n, GameState g) {
    const auto& st = n.stack();
    return std::find(st.begin(), st.end(), g) != st.end();
}

// The final scene can also be reached without the state to go back to on the stack (the selection
// screen opens a washing scene straight from the menu): then that state is shown from the main menu
// instead of popping to a state that is not there.
void backTo(World& w, GameState g) {
    auto* n = managers(w).navigation();
    if (!n) return;
    if (onStack(*n, g)) {
        n->PopMenuToState(g);
        return;
    }
    // For a missing CleaningScene this first goes down to the main menu, then pushes the scene on
    // top of it. A missing MainMenu is simply pushed.
    if (g != GameState::MainMenu && onStack(*n, GameState::MainMenu)) n->PopMenuToState(GameState::MainMenu);
    n->PushPanel(g);
}

void setActive(const ObjRef& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

}  // namespace

void FinalScene::Start() {
    auto* gm = managers(world()).game();
    if (gm && !gm->Game_Rated() && !gm->isRate) Invoke("OfferRating", ratingOfferDelay);
    if (auto* n = managers(world()).navigation()) {
        m_listenedTo = n;
        // The handler captures this, so it must be removed before the scene goes; OnDestroy() does
        // that through stopListening().
        m_topToken = n->TopPanelChanged.add([this](GameState top) { onTopPanelChanged(top); });
    }
    auto* ads = managers(world()).ads();
    if (ads) ads->HideBannerAd();
    GoogleAnalytics::LogScreenView(world(), "Final Screen");
    if (gm)
        for (const FixtureKind& k : fixtureKinds()) show(k, fixtures[fixtureKindSlot(k)], *gm);
    if (ads) ads->setFirstSessionPlayed(true);
    // First after 1 s, then every 10 s.
    InvokeRepeating("PlayCelebrationSound", 1.0, 10.0);
}

void FinalScene::OfferRating() {
    auto* gm = managers(world()).game();
    auto* n = managers(world()).navigation();
    // Cleared first and set again below if the offer is still blocked, so an offer that is no
    // longer due does not stay waiting.
    m_offerWaiting = false;
    if (!gm || !n || gm->Game_Rated() || gm->isRate) return;
    GameObject* shownButtons = buttons.get();
    // Another panel on top, or hidden buttons while a picture is taken, puts the offer off. No
    // timer is left running then; the next one comes from onTopPanelChanged() or ButtonsShown().
    if (n->NavigationStackPeek() != state || (shownButtons && !shownButtons->activeSelf())) {
        m_offerWaiting = true;
        return;
    }
    n->PushPanel(GameState::RateUs);
    gm->isRate = true;
}

void FinalScene::onTopPanelChanged(GameState top) {
    // The IsInvoking check keeps one timer at a time, since the panel and the buttons may both
    // come back within the pause. OfferRating() checks everything again when it fires.
    if (m_offerWaiting && top == state && !IsInvoking("OfferRating")) Invoke("OfferRating", kOfferPause);
}

void FinalScene::ButtonsShown() {
    if (m_offerWaiting && !IsInvoking("OfferRating")) Invoke("OfferRating", kOfferPause);
}

// The Ref gives null if the navigation controller went first, and emptying it makes a second call
// harmless.
void FinalScene::stopListening() {
    if (GameNavigationController* n = m_listenedTo.get()) n->TopPanelChanged.remove(m_topToken);
    m_listenedTo = Ref<GameNavigationController>{};
}

void FinalScene::OnDestroy() { stopListening(); }

void FinalScene::PlayCelebrationSound() {
    if (auto* s = managers(world()).sound()) s->PlayCelebrationSound();
}

void FinalScene::HomeButtonClick() {
    if (auto* ads = managers(world()).ads()) ads->HideBannerAd();
    clickSound(world());
    backTo(world(), GameState::MainMenu);
}

void FinalScene::ReplayButton() {
    clickSound(world());
    backTo(world(), GameState::CleaningScene);
}

void FinalScene::SharingButton() {
    GrownUpGate::Ask(*this, "SharingButton", [this] {
        clickSound(world());
        // The camera's last copy, still in its corner, is not part of the bathroom shared.
        if (auto* camera = gameObject().GetComponent<CaptureScreenShot>())
            if (KeptPictureCue* cue = camera->keptPicture.get()) cue->Hide();
        // The share runs as a coroutine on its own component, while the buttons return on a fixed
        // 0.7 s timer that does not wait for it to end.
        if (auto* share = managers(world()).share()) share->StartCoroutine(share->TakeSSAndShare());
        setActive(buttons, false);
        setActive(logos, true);
        Invoke("OnButtonsEnable", 0.7);
    });
}

void FinalScene::OnButtonsEnable() {
    setActive(buttons, true);
    setActive(logos, false);
    // Called directly, as no message is sent on this path; without it an offer that met the hidden
    // buttons would go on waiting.
    ButtonsShown();
}

void FinalScene::MoreGamesButton() {
    clickSound(world());
    if (auto* gm = managers(world()).game()) gm->ShowMoreApps();
}

void FinalScene::OnClickFeedBack() {
    clickSound(world());
    // The rating panel opened before the offer came is this run's offer.
    if (IsInvoking("OfferRating") || m_offerWaiting) {
        CancelInvoke("OfferRating");
        m_offerWaiting = false;
        if (auto* gm = managers(world()).game()) gm->isRate = true;
    }
    if (auto* n = managers(world()).navigation()) n->PushPanel(GameState::RateUs);
}

}  // namespace scrub
