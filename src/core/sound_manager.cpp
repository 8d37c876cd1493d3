/*
 * Plays the game's sounds through two channels. The audio source on the manager's own object
 * carries the music and the one-shot effects, while inGameLoopAudioSource carries one tool sound
 * at a time. The public Play methods are thin: each hands its clip to playOnce, playRandom,
 * playLoop or setMusic, which deal with empty clips and missing sources. Start applies the mute
 * state, picks the music and sets it playing; later music calls only change the main channel's
 * clip.
 */
#include "core/sound_manager.hpp"

#include <random>

#include "base/log.hpp"
#include "core/managers.hpp"
#include "engine/world.hpp"
#include "ui/audio_source.hpp"

namespace scrub {

namespace {

// Registers the clips and methods under the strings given here. The strings repeat the members'
// spelling, odd ones such as "becteriaSound" included, so data that refers to a member by name
// must use the same spelling.
void bindSoundManager(ClassBuilder<SoundManager>& b) {
    b.field("inGameLoopAudioSource", &SoundManager::inGameLoopAudioSource)
        .field("isMultipleSounds", &SoundManager::isMultipleSounds)
        .field("isSound", &SoundManager::isSound)
        .field("buttonClickSound", &SoundManager::buttonClickSound)
        .field("button1ClickSound", &SoundManager::button1ClickSound)
        .field("celebrationSound", &SoundManager::celebrationSound)
        .field("flushOutSound", &SoundManager::flushOutSound)
        .field("trashSound", &SoundManager::trashSound)
        .field("CameraSound", &SoundManager::CameraSound)
        .field("levelFailedSound", &SoundManager::levelFailedSound)
        .field("levelSuccessSound", &SoundManager::levelSuccessSound)
        .field("popUpSound", &SoundManager::popUpSound)
        .field("dailyBonusSound", &SoundManager::dailyBonusSound)
        .field("noSound", &SoundManager::noSound)
        .field("becteriaSound", &SoundManager::becteriaSound)
        .field("disgustingSound", &SoundManager::disgustingSound)
        .field("HappySound", &SoundManager::HappySound)
        .field("brushSound", &SoundManager::brushSound)
        .field("soapSound", &SoundManager::soapSound)
        .field("showerSound", &SoundManager::showerSound)
        .field("creamApplySound", &SoundManager::creamApplySound)
        .field("dropingSound", &SoundManager::dropingSound)
        .field("menuBGSound", &SoundManager::menuBGSound)
        .field("gameBGSound", &SoundManager::gameBGSound)
        .field("endGameBGSound", &SoundManager::endGameBGSound);
    b.method("PlayButtonClickSound", &SoundManager::PlayButtonClickSound)
        .method("PlayButtonSound", &SoundManager::PlayButtonSound)
        .method("PlayButton1ClickSound", &SoundManager::PlayButton1ClickSound)
        .method("PlayCelebrationSound", &SoundManager::PlayCelebrationSound)
        .method("PlayFlushSound", &SoundManager::PlayFlushSound)
        .method("PlayTrashSound", &SoundManager::PlayTrashSound)
        .method("PlayCameraSound", &SoundManager::PlayCameraSound)
        .method("PlayLevelFailedSound", &SoundManager::PlayLevelFailedSound)
        .method("PlayLevelCompleteSound", &SoundManager::PlayLevelCompleteSound)
        .method("PlayPopUpSound", &SoundManager::PlayPopUpSound)
        .method("PlayDailyBonusSound", &SoundManager::PlayDailyBonusSound)
        .method("PlayNoSound", &SoundManager::PlayNoSound)
        .method("PlayBecteriaSound", &SoundManager::PlayBecteriaSound)
        .method("PlayDisgustingSound", &SoundManager::PlayDisgustingSound)
        .method("PlayHappySound", &SoundManager::PlayHappySound)
        .method("PlayBrushSound", &SoundManager::PlayBrushSound)
        .method("PlaySoapSound", &SoundManager::PlaySoapSound)
        .method("PlayShowerSound", &SoundManager::PlayShowerSound)
        .method("PlayCreamApplySound", &SoundManager::PlayCreamApplySound)
        .method("PlayDroppingSound", &SoundManager::PlayDroppingSound)
        .method("StopInGameLoop", &SoundManager::StopInGameLoop)
        .method("PlayMenuBackgroundSound", &SoundManager::PlayMenuBackgroundSound)
        .method("PlayBackgroundSound", &SoundManager::PlayBackgroundSound)
        .method("PlayEndGameSound", &SoundManager::PlayEndGameSound)
        .method("PlayMuteSound", &SoundManager::PlayMuteSound)
        .method("PlayUnMuteSound", &SoundManager::PlayUnMuteSound);
}

}  // namespace

// The Singleton base marks the world's slot as quitting when the manager is destroyed. From then
// on Managers::sound() gives null, so callers must check the result.
SCRUB_DEFINE_COMPONENT(SoundManager, Singleton<SoundManager>, bindSoundManager)

SoundManager* Managers::sound() const { return SoundManager::Instance(m_world); }

// Instance does this for a manager it creates itself; doing it here as well covers one that was
// placed in a scene.
void SoundManager::Awake() { gameObject().DontDestroyOnLoad(); }

void SoundManager::Start() {
    // Muting comes before the music starts, so nothing is heard at first when isSound is false. A
    // mute or unmute called before this frame is kept, since both record their choice in isSound.
    if (AudioSource* main = mainChannel()) main->setMute(!isSound);
    if (isMultipleSounds) PlayMenuBackgroundSound();
    else PlayBackgroundSound();
    // If the chosen music clip is empty, setMusic has left the source's own clip in place, and
    // that one is started instead. A source that is already playing isn't started again.
    if (AudioSource* main = mainChannel(); main && !main->clip.empty() && !main->isPlaying()) main->Play();
}

// Looked up on each call instead of being stored; null when the object has no AudioSource, so
// every caller checks for it.
AudioSource* SoundManager::mainChannel() const { return gameObject().GetComponent<AudioSource>(); }

void SoundManager::playOnce(const Clip& clip) {
    // An unset clip is silently skipped, so a sound can be left out of the scene settings without
    // an error line.
    if (clip.empty()) return;
    AudioSource* main = mainChannel();
    if (!main) {
        Log::error("SoundManager: no AudioSource on '" + gameObject().name() + "' to play '" + clip.name + "'");
        return;
    }
    main->PlayOneShot(clip);
}

void SoundManager::playRandom(const std::vector<Clip>& clips, const char* what) {
    // Must come before the pick: with no clips, size() - 1 would wrap around to the largest size_t
    // and the index would run past the vector.
    if (clips.empty()) {
        Log::error(std::string("SoundManager: ") + what + " has no clips");
        return;
    }
    // Both bounds are included, so three clips give an index of 0, 1 or 2. The same clip may come
    // up twice in a row, and an empty entry plays nothing.
    std::uniform_int_distribution<std::size_t> pick(0, clips.size() - 1);
    playOnce(clips[pick(world().random())]);
}

void SoundManager::playLoop(const Clip& clip) {
    AudioSource* loop = inGameLoopAudioSource.get();
    // Stops before looking at the clip, so an empty clip ends the current tool sound and starts
    // nothing. An empty clip also returns before the missing source is reported, which lets
    // StopInGameLoop be called without an error when no loop source is set.
    if (loop) loop->Stop();
    if (clip.empty()) return;
    if (!loop) {
        Log::error("SoundManager: inGameLoopAudioSource is not set, cannot play '" + clip.name + "'");
        return;
    }
    loop->clip = clip;
    loop->Play();
}

void SoundManager::setMusic(const Clip& clip) {
    // An empty clip keeps the music that is already set; it doesn't clear it.
    if (clip.empty()) return;
    AudioSource* main = mainChannel();
    if (!main) {
        Log::error("SoundManager: no AudioSource on '" + gameObject().name() + "' for music '" + clip.name + "'");
        return;
    }
    main->clip = clip;
}

void SoundManager::PlayButtonClickSound() { playOnce(buttonClickSound); }
// Plays the same clip as PlayButtonClickSound; both names are registered above, so both must stay
// callable.
void SoundManager::PlayButtonSound() { playOnce(buttonClickSound); }
void SoundManager::PlayButton1ClickSound() { playOnce(button1ClickSound); }
void SoundManager::PlayCelebrationSound() { playOnce(celebrationSound); }
void SoundManager::PlayFlushSound() { playOnce(flushOutSound); }
void SoundManager::PlayTrashSound() { playOnce(trashSound); }
void SoundManager::PlayCameraSound() { playOnce(CameraSound); }
void SoundManager::PlayLevelFailedSound() { playOnce(levelFailedSound); }
void SoundManager::PlayLevelCompleteSound() { playOnce(levelSuccessSound); }
void SoundManager::PlayPopUpSound() { playOnce(popUpSound); }
void SoundManager::PlayDailyBonusSound() { playOnce(dailyBonusSound); }
void SoundManager::PlayNoSound() { playOnce(noSound); }
// The second argument only names the list in the error line for an empty one.
void SoundManager::PlayBecteriaSound() { playRandom(becteriaSound, "becteriaSound"); }
void SoundManager::PlayDisgustingSound() { playRandom(disgustingSound, "disgustingSound"); }
void SoundManager::PlayHappySound() { playRandom(HappySound, "HappySound"); }

void SoundManager::PlayBrushSound() { playLoop(brushSound); }
void SoundManager::PlaySoapSound() { playLoop(soapSound); }
void SoundManager::PlayShowerSound() { playLoop(showerSound); }
void SoundManager::PlayCreamApplySound() { playLoop(creamApplySound); }
void SoundManager::PlayDroppingSound() { playLoop(dropingSound); }
// The empty clip makes playLoop stop the source and return. The navigation controller calls this
// on each back key press, before it tells its listeners.
void SoundManager::StopInGameLoop() { playLoop(Clip{}); }

void SoundManager::PlayMenuBackgroundSound() { setMusic(menuBGSound); }
void SoundManager::PlayBackgroundSound() { setMusic(gameBGSound); }
void SoundManager::PlayEndGameSound() { setMusic(endGameBGSound); }

// Records the choice in isSound as well as on the source, so it still holds if the main channel is
// missing now or Start has yet to run. Muting doesn't stop the music or change its clip.
void SoundManager::PlayMuteSound() {
    isSound = false;
    if (AudioSource* main = mainChannel()) main->setMute(true);
}

void SoundManager::PlayUnMuteSound() {
    isSound = true;
    if (AudioSource* main = mainChannel()) main->setMute(false);
}

}  // namespace scrub
