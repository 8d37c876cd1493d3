#include "finale/final_scene.hpp"

#include <algorithm>

#include "ads/advertisement_manager.hpp"
#include "base/log.hpp"
#include "consent/google_analytics.hpp"
#include "core/fixture_kinds.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/sound_manager.hpp"
#include "finale/capture_screen_shot.hpp"
#include "finale/native_share_test.hpp"

namespace scrub {

namespace {

void clickSound() {
    if (auto* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

GameNavigationController* nav() { return GameNavigationController::Instance(); }

// A choice outside the authored pictures keeps the widget's own picture rather than reading past them.
void show(const FixtureKind& kind, const FinalScene::Shown& f, const GameManager& gm) {
    UITexture* t = f.widget.get();
    if (!t) return;
    const std::int32_t number = gm.fixture(kind).number;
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
void backTo(GameState g) {
    auto* n = nav();
    if (!n) return;
    if (onStack(*n, g)) {
        n->PopMenuToState(g);
        return;
    }
    if (g != GameState::MainMenu && onStack(*n, GameState::MainMenu)) n->PopMenuToState(GameState::MainMenu);
    n->PushPanel(g);
}

void setActive(const ObjRef& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

}  // namespace

void FinalScene::Start() {
    auto* gm = GameManager::Instance();
    if (gm && !gm->Game_Rated() && !gm->isRate) Invoke("OfferRating", ratingOfferDelay);
    if (auto* n = nav()) {
        m_listenedTo = n;
        m_topToken = n->TopPanelChanged.add([this](GameState top) { onTopPanelChanged(top); });
    }
    auto* ads = AdvertisementManager::Instance();
    if (ads) ads->HideBannerAd();
    GoogleAnalytics::LogScreenView("Final Screen");
    if (gm)
        for (const FixtureKind& k : fixtureKinds()) show(k, fixtures[fixtureKindSlot(k)], *gm);
    if (ads) ads->setFirstSessionPlayed(true);
    InvokeRepeating("PlayCelebrationSound", 1.0, 10.0);
}

void FinalScene::OfferRating() {
    auto* gm = GameManager::Instance();
    auto* n = nav();
    m_offerWaiting = false;
    if (!gm || !n || gm->Game_Rated() || gm->isRate) return;
    GameObject* shownButtons = buttons.get();
    if (n->NavigationStackPeek() != state || (shownButtons && !shownButtons->activeSelf())) {
        m_offerWaiting = true;
        return;
    }
    n->PushPanel(GameState::RateUs);
    gm->isRate = true;
}

void FinalScene::onTopPanelChanged(GameState top) {
    if (m_offerWaiting && top == state && !IsInvoking("OfferRating")) Invoke("OfferRating", kOfferPause);
}

void FinalScene::ButtonsShown() {
    if (m_offerWaiting && !IsInvoking("OfferRating")) Invoke("OfferRating", kOfferPause);
}

void FinalScene::stopListening() {
    if (GameNavigationController* n = m_listenedTo.get()) n->TopPanelChanged.remove(m_topToken);
    m_listenedTo = Ref<GameNavigationController>{};
}

void FinalScene::OnDestroy() { stopListening(); }

void FinalScene::PlayCelebrationSound() {
    if (auto* s = SoundManager::Instance()) s->PlayCelebrationSound();
}

void FinalScene::HomeButtonClick() {
    if (auto* ads = AdvertisementManager::Instance()) ads->HideBannerAd();
    clickSound();
    backTo(GameState::MainMenu);
}

void FinalScene::ReplayButton() {
    clickSound();
    backTo(GameState::CleaningScene);
}

void FinalScene::SharingButton() {
    GrownUpGate::Ask(*this, "SharingButton", [this] {
        clickSound();
        // The camera's last copy, still in its corner, is not part of the bathroom shared.
        if (auto* camera = gameObject().GetComponent<CaptureScreenShot>())
            if (KeptPictureCue* cue = camera->keptPicture.get()) cue->Hide();
        if (auto* share = NativeShareTest::Instance()) share->StartCoroutine(share->TakeSSAndShare());
        setActive(buttons, false);
        setActive(logos, true);
        Invoke("OnButtonsEnable", 0.7);
    });
}

void FinalScene::OnButtonsEnable() {
    setActive(buttons, true);
    setActive(logos, false);
    ButtonsShown();
}

void FinalScene::MoreGamesButton() {
    clickSound();
    if (auto* gm = GameManager::Instance()) gm->ShowMoreApps();
}

void FinalScene::OnClickFeedBack() {
    clickSound();
    // The rating panel opened before the offer came is this run's offer.
    if (IsInvoking("OfferRating") || m_offerWaiting) {
        CancelInvoke("OfferRating");
        m_offerWaiting = false;
        if (auto* gm = GameManager::Instance()) gm->isRate = true;
    }
    if (auto* n = nav()) n->PushPanel(GameState::RateUs);
}

}  // namespace scrub
