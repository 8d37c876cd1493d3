#pragma once
#include "engine/registry.hpp"

namespace scrub {
class AudioBackend;
}

namespace scrub {

// Plays clips through the audio backend on a voice of its own.
class AudioSource final : public Component {
    SCRUB_COMPONENT(AudioSource)
public:
    Clip clip;
    bool loop = false;
    bool mute() const { return m_mute; }
    void setMute(bool m);
    float volume() const { return m_volume; }
    void setVolume(float v);
    bool playOnAwake = false;

    void Play();
    void Stop();
    // Plays the clip over whatever this source plays.
    void PlayOneShot(const Clip& c, float volumeScale = 1);
    bool isPlaying() const;

protected:
    void Awake() override;
    // Plays the clip when playOnAwake is set, each time the source becomes live.
    void OnEnable() override;
    // A source switched off falls silent.
    void OnDisable() override;
    void OnDestroy() override;

private:
    int voice();
    AudioBackend* backend() const;
    int m_voice = -1;
    bool m_mute = false;
    float m_volume = 1;
    bool m_playing = false;  // what Play/Stop said, for worlds without a backend
};

// The one listener: its volume scales everything that plays.
struct AudioListener {
    static void setVolume(World& w, float v);
    static float volume(World& w);
};

}  // namespace scrub
