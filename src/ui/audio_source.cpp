/*
 * Keeps one backend voice per source and carries the source's clip, volume and mute state over to
 * it. The voice is created by the first Play that finds a backend; until then the setters only
 * store their values, and Play passes the resulting level along. Without a backend the source
 * still records whether Play or Stop came last, and isPlaying answers from that. The listener
 * volume is stored in the world's services as well as sent to the backend.
 */
#include "ui/audio_source.hpp"

#include "engine/audio.hpp"
#include "engine/world.hpp"

namespace scrub {

static void bindAudioSource(ClassBuilder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .property("mute", &AudioSource::setMute)
        .property("volume", &AudioSource::setVolume)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop);
}
SCRUB_DEFINE_COMPONENT(AudioSource, Component, bindAudioSource)

AudioBackend* AudioSource::backend() const { return world().services.audio; }

int AudioSource::voice() {
    if (m_voice < 0)
        if (AudioBackend* a = backend()) m_voice = a->createVoice();
    return m_voice;
}

void AudioSource::setMute(bool m) {
    m_mute = m;
    // m_volume is left alone, so unmuting brings the level back: 0.6 reaches the voice as 0 while
    // muted and as 0.6 afterwards.
    if (AudioBackend* a = backend(); a && m_voice >= 0) a->setVoiceVolume(m_voice, m ? 0.f : m_volume);
}

void AudioSource::setVolume(float v) {
    m_volume = clamp01(v);
    // A muted voice has to stay at 0, so the new level waits in m_volume until setMute(false)
    // sends it.
    if (AudioBackend* a = backend(); a && m_voice >= 0 && !m_mute) a->setVoiceVolume(m_voice, m_volume);
}

void AudioSource::Play() {
    if (clip.empty()) return;
    m_playing = true;
    if (AudioBackend* a = backend()) a->play(voice(), clip.name, loop, m_mute ? 0.f : m_volume);
}

void AudioSource::Stop() {
    m_playing = false;
    if (AudioBackend* a = backend(); a && m_voice >= 0) a->stop(m_voice);
}

void AudioSource::PlayOneShot(const Clip& c, float volumeScale) {
    if (c.empty()) return;
    // A muted source still "plays" its one-shot, silently, as the engine it stands in for does.
    if (AudioBackend* a = backend()) a->playOneShot(c.name, m_mute ? 0.f : clamp01(m_volume * volumeScale));
}

bool AudioSource::isPlaying() const {
    AudioBackend* a = backend();
    // With a backend the voice itself is asked, because m_playing is cleared only by Stop and not
    // by a clip running out.
    if (!a) return m_playing;
    return m_voice >= 0 && a->isPlaying(m_voice);
}

void AudioSource::Awake() {}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    if (isPlaying()) Stop();
}

void AudioSource::OnDestroy() {
    if (isPlaying()) Stop();
}

void AudioListener::setVolume(World& w, float v) {
    w.services.listenerVolume = v;
    if (w.services.audio) w.services.audio->setListenerVolume(v);
}

float AudioListener::volume(World& w) {
    return w.services.audio ? w.services.audio->listenerVolume() : w.services.listenerVolume;
}

}  // namespace scrub
