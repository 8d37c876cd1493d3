/*
 * Carries out the button presses of the main menu, the privacy panel, the settings row and the
 * in-game buttons bar. Most handlers play a click and then act through managers looked up from the
 * world; each manager is tested for null, so a missing one drops its own step and the others still
 * run. Screens change by pushing and popping GameState values on the navigation. Gated handlers
 * put their whole work in the callback given to GrownUpGate. The bind functions publish the fields
 * and handlers by name, which is how scene files reach them.
 */
#include "menus/menus.hpp"

#include "ads/advertisement_manager.hpp"
#include "base/locale.hpp"
#include "base/log.hpp"
#include "consent/consent.hpp"
#include "consent/google_analytics.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "engine/world_services.hpp"
#include "finale/rate_script.hpp"
#include "ui/audio_source.hpp"
#include "ui/button.hpp"
#include "ui/tween.hpp"

namespace scrub {

namespace {

void playTween(const ObjRef& o, bool forward) {
    GameObject* g = o.get();
    // An unset reference, or an object without a TweenPosition, is passed over, so callers can run
    // through a whole list of buttons of which some are absent.
    if (!g) return;
    if (auto* t = g->GetComponent<TweenPosition>()) t->Play(forward);
}

void setPictureFrom(const ObjRef& target, const Ref<UITexture>& source) {
    GameObject* g = target.get();
    UITexture* src = source.get();
    if (!g || !src) return;
    // Only the picture's name is copied; the target widget keeps its own place and size, and the
    // source widget is not changed.
    if (auto* tex = g->GetComponent<UITexture>()) tex->setPicture(src->mainTexture.name);
}
}  // namespace

// --- main menu

void MainMenuPanel::Start() {
    GoogleAnalytics::LogScreenView(world(), "MainMenu");
    if (auto* ads = managers(world()).ads()) ads->HideBannerAd();
}

void MainMenuPanel::OnClickPlay() {
    if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
    if (auto* n = managers(world()).navigation()) n->PushPanel(GameState::CleaningScene);
}

void MainMenuPanel::StoreButton() {
    if (auto* s = managers(world()).sound()) s->PlayButtonSound();
    if (auto* n = managers(world()).navigation()) n->PushPanel(GameState::Store);
}

void MainMenuPanel::OnClickPrivacyPolicy() {
    // Click and panel change both wait for the gate, so a press that it does not let through opens
    // nothing.
    GrownUpGate::Ask(*this, "OnClickPrivacyPolicy", [this] {
        if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
        if (auto* n = managers(world()).navigation()) n->PushPanel(GameState::PrivacyPolicy);
    });
}

void MainMenuPanel::OnClickFeedBack() {
    if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
    if (auto* n = managers(world()).navigation()) n->PushPanel(GameState::RateUs);
}

void MainMenuPanel::OnClickMoreGames() {
    if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
    if (auto* gm = managers(world()).game()) gm->ShowMoreApps();
}

void MainMenuPanel::OnClickShare() {
    if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
}

void MainMenuPanel::SoundOnBtnCallBack() {
    if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
    // Read before the volume changes, so it describes the state being left: at volume 0 it is
    // true, the volume becomes 1, musicOn is shown and musicOff hidden. Any other volume counts as
    // on, so 0.5 goes to 0 and the next press brings back 1, not 0.5.
    bool silent = AudioListener::volume(world()) == 0.f;
    AudioListener::setVolume(world(), silent ? 1.f : 0.f);
    if (GameObject* off = musicOff.get()) off->SetActive(!silent);
    if (GameObject* on = musicOn.get()) on->SetActive(silent);
}

void PrivacyPolicyPanel::OnOkButtonClicked() {
    if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
    if (auto* n = managers(world()).navigation()) n->PopMenu();
}

void PrivacyPolicyPanel::Start() { showChoices(); }

// Sets both labels and both pairs of buttons from the stored state, not from what was pressed. The
// handlers that change a choice call it last, so the panel shows what was really kept.
void PrivacyPolicyPanel::showChoices() {
    const bool consent = Consent::Given(world());
    if (UILabel* l = consentState.get())
        l->text = consent ? translatable("Ads and play counting: allowed") : translatable("Ads and play counting: off");
    if (GameObject* b = withdrawButton.get()) b->SetActive(consent);
    if (GameObject* b = agreeButton.get()) b->SetActive(!consent);
    auto* gm = managers(world()).game();
    // Without a game manager the reminders count as off, and the button to turn them on is the one
    // shown.
    const bool reminders = gm && gm->Reminders_Enabled();
    if (UILabel* l = remindersState.get())
        l->text = reminders ? translatable("Reminders to play: on") : translatable("Reminders to play: off");
    if (GameObject* b = remindersOffButton.get()) b->SetActive(reminders);
    if (GameObject* b = remindersOnButton.get()) b->SetActive(!reminders);
}

void PrivacyPolicyPanel::OnWithdrawClicked() {
    GrownUpGate::Ask(*this, "OnWithdrawClicked", [this] {
        if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
        // Consent is looked up when the callback runs, not at the press, because it may have
        // changed while the gate was open. If it is already withdrawn, only the display is
        // refreshed.
        if (Consent::Given(world())) Consent::Withdraw(world());
        showChoices();
    });
}

void PrivacyPolicyPanel::OnAgreeClicked() {
    GrownUpGate::Ask(*this, "OnAgreeClicked", [this] {
        if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
        // The mirror of withdrawing: consent is given only if it is not there yet, and the panel
        // is redrawn in both cases.
        if (!Consent::Given(world())) Consent::Give(world());
        showChoices();
    });
}

void PrivacyPolicyPanel::OnRemindersOffClicked() {
    if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
    // The setter is called only when the value really changes, so a repeated press stores nothing.
    // This choice stays inside the game and does not ask the gate.
    if (auto* gm = managers(world()).game(); gm && gm->Reminders_Enabled()) gm->setReminders_Enabled(false);
    showChoices();
}

void PrivacyPolicyPanel::OnRemindersOnClicked() {
    if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
    if (auto* gm = managers(world()).game(); gm && !gm->Reminders_Enabled()) gm->setReminders_Enabled(true);
    showChoices();
}

void PrivacyPolicyPanel::OnRateClicked() {
    GrownUpGate::Ask(*this, "OnRateClicked", [this] {
        if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
        std::string link = RateScript::StoreLink();
        // Leaving here, before the next line, keeps the game from being marked as rated when there
        // is no store page to open.
        if (link.empty()) return;
        if (auto* gm = managers(world()).game()) gm->setGame_Rated(true);
        Application(world()).OpenURL(link);
    });
}

void PrivacyPolicyPanel::OnMailClicked() {
    GrownUpGate::Ask(*this, "OnMailClicked", [this] {
        if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
        std::string link = RateScript::FeedbackMailLink();
        // An empty link has been logged by its builder, so the press ends with just the click.
        if (!link.empty()) Application(world()).OpenURL(link);
    });
}

// --- settings popup

void settings::showSound(bool on) {
    // Both entries must exist before one is picked by index; with fewer, the button keeps the
    // picture it has.
    if (musicImages.size() < 2) {
        Log::error("settings: musicImages needs two pictures (sound off, sound on)");
        return;
    }
    setPictureFrom(musicOn, musicImages[on ? 1 : 0]);
}

// The volume belongs to the world and the main menu can change it too, so the picture is taken
// from it and not from a flag of this component.
void settings::Start() { showSound(AudioListener::volume(world()) != 0.f); }

// True while at least one of the five buttons is still sliding. A button that is unset or has no
// TweenPosition counts as resting, so it cannot block the gear.
bool settings::rowMoving() const {
    for (auto* o : {&home, &store, &replay, &musicOn, &withDraw})
        if (GameObject* g = o->get())
            if (auto* t = g->GetComponent<TweenPosition>(); t && t->isLive()) return true;
    return false;
}

void settings::OnSettingsClicked() {
    // The buttons bar on the same gear ignores a press until its fold-out ends; so does the
    // row here, or the two would slide in opposite directions from then on.
    if (rowMoving()) return;
    if (auto* s = managers(world()).sound()) s->PlayButton1ClickSound();
    // The flag tells which way the row was last sent and flips as soon as the tweens start, not
    // when they arrive. The first press finds false and slides the row out; the next one, once the
    // row rests, finds true and slides it back.
    if (m_isPressed) {
        for (auto* o : {&home, &store, &replay, &musicOn, &withDraw}) playTween(*o, false);
        m_isPressed = false;
    } else {
        for (auto* o : {&store, &home, &replay, &musicOn, &withDraw}) playTween(*o, true);
        m_isPressed = true;
    }
}

void settings::OnHomeButtonClicked() {
    if (auto* ads = managers(world()).ads()) ads->HideBannerAd();
    if (auto* s = managers(world()).sound()) {
        // The play loop is stopped before the panel is left, so it does not run on under the main
        // menu. The source is a reference of its own and can be unset even when the sound manager
        // exists.
        if (auto* loop = s->inGameLoopAudioSource.get()) loop->Stop();
        s->PlayButton1ClickSound();
    }
    if (auto* n = managers(world()).navigation()) n->PopMenuToState(GameState::MainMenu);
}

void settings::OnReplayButtonClicked() {
    if (auto* s = managers(world()).sound()) {
        if (auto* loop = s->inGameLoopAudioSource.get()) loop->Stop();
        s->PlayButton1ClickSound();
    }
    // No panel is named here: the state that the navigation reports on top is handed back to it,
    // so one handler serves whichever play panel is open.
    if (auto* n = managers(world()).navigation()) n->PopMenuToState(n->NavigationStackPeek());
}

void settings::OnStoreButtonClicked() {
    if (auto* s = managers(world()).sound()) s->PlayButton1ClickSound();
    if (auto* n = managers(world()).navigation()) n->PushPanel(GameState::Store);
}

void settings::OnPopupBtnClicked() {
    if (auto* n = managers(world()).navigation()) n->PushPanel(GameState::GDPRConsentWithdrawalPopup);
}

void settings::SoundOnBtnCallBack() {
    // The click is started before the volume changes, so a press that mutes still begins its click
    // at the old volume.
    if (auto* s = managers(world()).sound()) s->PlayButton1ClickSound();
    if (AudioListener::volume(world()) != 0.f) {
        AudioListener::setVolume(world(), 0);
        showSound(false);
    } else {
        AudioListener::setVolume(world(), 1);
        showSound(true);
    }
}

// --- buttons bar

void BaseButtonsMenu::hideOptionalButtons() {
    if (!isBackButtonVisible)
        if (GameObject* b = backButton.get()) b->SetActive(false);
    if (!isNextButtonVisible)
        if (GameObject* n = nextButton.get()) n->SetActive(false);
}

void BaseButtonsMenu::Start() {
    m_isMenuExpanded = false;
    m_isEnable = true;
    hideOptionalButtons();
    auto* gm = managers(world()).game();
    // The mute flag lives in the game manager and outlasts this bar, so a new bar has to take over
    // the muted look. When sound is not paused, the look from the scene stays.
    if (gm && gm->isSoundPaused) giveSoundLook("button_mute");
}

void BaseButtonsMenu::OnDisable() {
    // An open bar is folded by the same path as a press, so the tweens' direction and
    // m_isMenuExpanded stay in step. A next button shown during play is hidden again after that.
    if (m_isMenuExpanded) OnMenuButtonClicked();
    hideOptionalButtons();
}

void BaseButtonsMenu::OnMenuButtonClicked() {
    if (!m_isEnable) return;
    // An accepted press locks the bar, and nothing in this method unlocks it. That is left to
    // toogleEnable, which has to run once after the fold; until then further presses are dropped
    // by the test above.
    m_isEnable = false;
    runScaleTween(MenuButton.get());
    bool forward = !m_isMenuExpanded;
    m_isMenuExpanded = forward;
    for (auto* o : {&HomeButton, &ReplayButton, &SoundButton}) playTween(*o, forward);
    Log::info("Menu Button Clicked");
}

// It flips the lock and does not simply open it, so two calls after one press would leave the bar
// locked.
void BaseButtonsMenu::toogleEnable() { m_isEnable = !m_isEnable; }

void BaseButtonsMenu::runScaleTween(GameObject* obj) {
    if (!obj) return;
    if (auto* t = obj->GetComponent<TweenScale>()) {
        // Going back to the start first makes the effect play in full on every press, even when
        // the last one has already run to its end.
        t->ResetToBeginning();
        t->PlayForward();
    }
}

void BaseButtonsMenu::OnHomeButtonClicked() {
    runScaleTween(HomeButton.get());
    Log::info("Home Button Clicked");
}

void BaseButtonsMenu::OnReplayButtonClicked() {
    runScaleTween(ReplayButton.get());
    Log::info("Replay Button Clicked");
}

// The sprite and all four states of the button get the same name. If one were left out, the old
// look could come back when the button is hovered, pressed or disabled.
void BaseButtonsMenu::giveSoundLook(const std::string& name) {
    GameObject* b = SoundButton.get();
    if (!b) return;
    if (auto* sprite = b->GetComponent<UISprite>()) sprite->spriteName = name;
    if (auto* button = b->GetComponent<UIButton>()) {
        button->disabledSprite = name;
        button->pressedSprite = name;
        button->hoverSprite = name;
        button->normalSprite = name;
    }
}

void BaseButtonsMenu::OnSoundButtonClicked() {
    // The flag and the look change together, so the picture matches what the next bar reads in
    // Start. The listener's volume is not touched here, and without a game manager only the press
    // effect plays.
    if (auto* gm = managers(world()).game()) {
        if (gm->isSoundPaused) {
            gm->isSoundPaused = false;
            giveSoundLook("button_sound");
        } else {
            gm->isSoundPaused = true;
            giveSoundLook("button_mute");
        }
    }
    runScaleTween(SoundButton.get());
}

// Shows the button whatever isNextButtonVisible says; it stays until hideOptionalButtons runs
// again.
void BaseButtonsMenu::showNextButton() {
    if (GameObject* n = nextButton.get()) n->SetActive(true);
}

// --- registration

static void bindMainMenu(ClassBuilder<MainMenuPanel>& b) {
    // The strings are the names scene files use. Renaming a C++ member does not require changing
    // its string, but a changed string must be changed in the scenes as well.
    b.field("musicOn", &MainMenuPanel::musicOn)
        .field("musicOff", &MainMenuPanel::musicOff)
        .method("OnClickPlay", &MainMenuPanel::OnClickPlay)
        .method("StoreButton", &MainMenuPanel::StoreButton)
        .method("OnClickPrivacyPolicy", &MainMenuPanel::OnClickPrivacyPolicy)
        .method("OnClickFeedBack", &MainMenuPanel::OnClickFeedBack)
        .method("OnClickMoreGames", &MainMenuPanel::OnClickMoreGames)
        .method("OnClickShare", &MainMenuPanel::OnClickShare)
        .method("SoundOnBtnCallBack", &MainMenuPanel::SoundOnBtnCallBack);
}
SCRUB_DEFINE_COMPONENT(MainMenuPanel, BasePanel, bindMainMenu)

static void bindPrivacy(ClassBuilder<PrivacyPolicyPanel>& b) {
    // showChoices is not published: it is a private helper that the handlers and Start call
    // themselves.
    b.field("consentState", &PrivacyPolicyPanel::consentState)
        .field("withdrawButton", &PrivacyPolicyPanel::withdrawButton)
        .field("agreeButton", &PrivacyPolicyPanel::agreeButton)
        .field("remindersState", &PrivacyPolicyPanel::remindersState)
        .field("remindersOffButton", &PrivacyPolicyPanel::remindersOffButton)
        .field("remindersOnButton", &PrivacyPolicyPanel::remindersOnButton)
        .method("OnOkButtonClicked", &PrivacyPolicyPanel::OnOkButtonClicked)
        .method("OnWithdrawClicked", &PrivacyPolicyPanel::OnWithdrawClicked)
        .method("OnAgreeClicked", &PrivacyPolicyPanel::OnAgreeClicked)
        .method("OnRemindersOffClicked", &PrivacyPolicyPanel::OnRemindersOffClicked)
        .method("OnRemindersOnClicked", &PrivacyPolicyPanel::OnRemindersOnClicked)
        .method("OnRateClicked", &PrivacyPolicyPanel::OnRateClicked)
        .method("OnMailClicked", &PrivacyPolicyPanel::OnMailClicked);
}
SCRUB_DEFINE_COMPONENT(PrivacyPolicyPanel, BasePanel, bindPrivacy)

static void bindSettings(ClassBuilder<settings>& b) {
    b.field("home", &settings::home)
        .field("store", &settings::store)
        .field("replay", &settings::replay)
        .field("withDraw", &settings::withDraw)
        .field("musicOn", &settings::musicOn)
        .field("musicImages", &settings::musicImages)
        .method("OnSettingsClicked", &settings::OnSettingsClicked)
        .method("OnHomeButtonClicked", &settings::OnHomeButtonClicked)
        .method("OnReplayButtonClicked", &settings::OnReplayButtonClicked)
        .method("OnStoreButtonClicked", &settings::OnStoreButtonClicked)
        .method("OnPopupBtnClicked", &settings::OnPopupBtnClicked)
        .method("SoundOnBtnCallBack", &settings::SoundOnBtnCallBack);
}
SCRUB_DEFINE_COMPONENT(settings, Component, bindSettings)

static void bindButtonsMenu(ClassBuilder<BaseButtonsMenu>& b) {
    // toogleEnable is published beside the button handlers, so something outside this class can
    // call it by name when the fold has ended. runScaleTween stays unpublished, since it needs an
    // object passed to it.
    b.field("MenuButton", &BaseButtonsMenu::MenuButton)
        .field("HomeButton", &BaseButtonsMenu::HomeButton)
        .field("ReplayButton", &BaseButtonsMenu::ReplayButton)
        .field("SoundButton", &BaseButtonsMenu::SoundButton)
        .field("backButton", &BaseButtonsMenu::backButton)
        .field("nextButton", &BaseButtonsMenu::nextButton)
        .field("isBackButtonVisible", &BaseButtonsMenu::isBackButtonVisible)
        .field("isNextButtonVisible", &BaseButtonsMenu::isNextButtonVisible)
        .method("OnMenuButtonClicked", &BaseButtonsMenu::OnMenuButtonClicked)
        .method("toogleEnable", &BaseButtonsMenu::toogleEnable)
        .method("OnHomeButtonClicked", &BaseButtonsMenu::OnHomeButtonClicked)
        .method("OnReplayButtonClicked", &BaseButtonsMenu::OnReplayButtonClicked)
        .method("OnSoundButtonClicked", &BaseButtonsMenu::OnSoundButtonClicked)
        .method("showNextButton", &BaseButtonsMenu::showNextButton);
}
SCRUB_DEFINE_COMPONENT(BaseButtonsMenu, Component, bindButtonsMenu)

}  // namespace scrub
