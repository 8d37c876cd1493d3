#pragma once
#include <vector>

#include "core/singleton.hpp"
#include "engine/registry.hpp"

namespace scrub {

class AudioSource;

// Owner of every game sound. The audio source on its own object is the main channel (music and
// one-shot effects); inGameLoopAudioSource plays one tool sound at a time.
class SoundManager final : public Singleton<SoundManager> {
    SCRUB_COMPONENT(SoundManager)
public:
    Ref<AudioSource> inGameLoopAudioSource;
    bool isMultipleSounds = false;
    bool isSound = true;

    Clip buttonClickSound;
    Clip button1ClickSound;
    Clip celebrationSound;
    Clip flushOutSound;
    Clip trashSound;
    Clip CameraSound;
    Clip levelFailedSound;
    Clip levelSuccessSound;
    Clip popUpSound;
    Clip dailyBonusSound;
    // The soft "no" of a touch out of turn or a drop on a wrong place.
    Clip noSound;
    std::vector<Clip> becteriaSound;
    std::vector<Clip> disgustingSound;
    std::vector<Clip> HappySound;
    Clip brushSound;
    Clip soapSound;
    Clip showerSound;
    Clip creamApplySound;
    Clip dropingSound;
    Clip menuBGSound;
    Clip gameBGSound;
    Clip endGameBGSound;

    // One-shot effects over whatever the main channel plays.
    void PlayButtonClickSound();
    void PlayButtonSound();
    void PlayButton1ClickSound();
    void PlayCelebrationSound();
    void PlayFlushSound();
    void PlayTrashSound();
    void PlayCameraSound();
    void PlayLevelFailedSound();
    void PlayLevelCompleteSound();
    void PlayPopUpSound();
    void PlayDailyBonusSound();
    void PlayNoSound();
    void PlayBecteriaSound();
    void PlayDisgustingSound();
    void PlayHappySound();

    // Loop channel: each one ends the tool sound before it.
    void PlayBrushSound();
    void PlaySoapSound();
    void PlayShowerSound();
    void PlayCreamApplySound();
    void PlayDroppingSound();
    void StopInGameLoop();

    // Music: sets the main channel's clip without starting or restarting it.
    void PlayMenuBackgroundSound();
    void PlayBackgroundSound();
    void PlayEndGameSound();

    void PlayMuteSound();
    void PlayUnMuteSound();

protected:
    // When created: the manager outlives scene changes.
    void Awake() override;
    // First frame: mute state, music choice, and the music started.
    void Start() override;

private:
    AudioSource* mainChannel() const;
    void playOnce(const Clip& clip);
    void playRandom(const std::vector<Clip>& clips, const char* what);
    void playLoop(const Clip& clip);
    void setMusic(const Clip& clip);
};

}  // namespace scrub
