#pragma once
#include "core/base_panel.hpp"
#include "ui/widgets.hpp"

namespace scrub {

// The hub: play, store, privacy, feedback, more games, share, and the sound switch.
class MainMenuPanel final : public BasePanel {
    SCRUB_COMPONENT(MainMenuPanel)
public:
    ObjRef musicOn;
    ObjRef musicOff;

    void OnClickPlay();
    void StoreButton();
    void OnClickPrivacyPolicy();
    void OnClickFeedBack();
    void OnClickMoreGames();
    void OnClickShare();
    void SoundOnBtnCallBack();

protected:
    void Start() override;
};

// The grown-ups' settings, behind the grown-up gate: the privacy text, consent to ads and
// analytics (withdraw, or agree again), reminders on or off, rating and the feedback mail; OK
// closes it. Whatever changes consent or leaves the game asks the gate again.
class PrivacyPolicyPanel final : public BasePanel {
    SCRUB_COMPONENT(PrivacyPolicyPanel)
public:
    Ref<UILabel> consentState;
    // The one of the two that the consent allows is shown.
    ObjRef withdrawButton, agreeButton;
    Ref<UILabel> remindersState;
    ObjRef remindersOffButton, remindersOnButton;

    void OnOkButtonClicked();
    void OnWithdrawClicked();
    void OnAgreeClicked();
    void OnRemindersOffClicked();
    void OnRemindersOnClicked();
    void OnRateClicked();
    void OnMailClicked();

protected:
    void Start() override;

private:
    void showChoices();
};

// The settings popup of the play panels: a gear that slides out home, store, replay, sound and
// withdraw-consent buttons, and their actions.
class settings final : public Component {
    SCRUB_COMPONENT(settings)
public:
    ObjRef home, store, replay, withDraw;
    ObjRef musicOn;
    std::vector<Ref<UITexture>> musicImages;  // [0] sound off, [1] sound on

    void OnSettingsClicked();
    void OnHomeButtonClicked();
    void OnReplayButtonClicked();
    void OnStoreButtonClicked();
    void OnPopupBtnClicked();
    void SoundOnBtnCallBack();
    bool pressed() const { return m_isPressed; }

protected:
    void Start() override;

private:
    void showSound(bool on);
    bool rowMoving() const;
    bool m_isPressed = false;
};

// The in-game buttons bar: a menu button folding home, replay and sound in and out, press
// effects, optional back and next buttons, and the muted look of its sound button.
class BaseButtonsMenu final : public Component {
    SCRUB_COMPONENT(BaseButtonsMenu)
public:
    ObjRef MenuButton, HomeButton, ReplayButton, SoundButton;
    ObjRef backButton, nextButton;
    bool isBackButtonVisible = false;
    bool isNextButtonVisible = false;

    void OnMenuButtonClicked();
    void toogleEnable();
    void runScaleTween(GameObject* obj);
    void OnHomeButtonClicked();
    void OnReplayButtonClicked();
    void OnSoundButtonClicked();
    void showNextButton();
    bool expanded() const { return m_isMenuExpanded; }
    bool acceptsPress() const { return m_isEnable; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    void hideOptionalButtons();
    void giveSoundLook(const std::string& name);
    bool m_isMenuExpanded = false;
    bool m_isEnable = true;
};

}  // namespace scrub
