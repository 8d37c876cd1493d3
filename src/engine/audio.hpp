#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files.hpp"

namespace scrub {

// Length in seconds of a RIFF WAVE file, or a negative number when it is not one (or cannot be read).
double wavSeconds(const std::filesystem::path& path);

// Sound output. A voice is one audio source's channel; one-shots play over any voice.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Checks that a clip (assets/audio/<name>.wav) can be loaded; fills error when not.
    virtual bool checkClip(const std::string& clip, std::string& error) = 0;
    virtual int createVoice() = 0;
    // Starts clip on the voice, replacing what it played.
    virtual void play(int voice, const std::string& clip, bool loop, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) = 0;
    virtual void setVoiceVolume(int voice, float volume) = 0;
    virtual void playOneShot(const std::string& clip, float volume) = 0;
    virtual void setListenerVolume(float volume) = 0;
    virtual float listenerVolume() const = 0;
    // Called once a frame with the game's unscaled time, so backends without a device can expire sounds.
    virtual void update(double unscaledTime) { (void)unscaledTime; }
};

// Records what played instead of making sound; used headless and in tests.
class RecordingAudio final : public AudioBackend {
public:
    struct Event {
        std::string what;  // "play", "loop", "stop", "oneshot"
        std::string clip;
        int voice = -1;
        float volume = 1;  // effective: voice volume times listener volume
        double time = 0;  // game time when it happened
    };
    bool checkClip(const std::string& clip, std::string& error) override;
    int createVoice() override;
    void play(int voice, const std::string& clip, bool loop, float volume) override;
    void stop(int voice) override;
    bool isPlaying(int voice) override;
    void setVoiceVolume(int voice, float volume) override;
    void playOneShot(const std::string& clip, float volume) override;
    void setListenerVolume(float volume) override { m_listener = volume; }
    float listenerVolume() const override { return m_listener; }
    void update(double unscaledTime) override;

    std::vector<Event> events;
    // Sounds audible right now (non-zero effective volume), as clip names.
    std::vector<std::string> audible() const;
    // Clip lengths in seconds when known; unknown clips last 0.5 s.
    void setClipLength(const std::string& clip, double seconds) { m_lengths.emplace_back(clip, seconds); }
    std::string assetsDir;  // when set, checkClip looks for the file
    // The game time events are stamped with (its owner sets it to the world's); 0 without one.
    std::function<double()> gameTime;
    // Starts the file afresh; every event is then also written there as a JSON line (the sound
    // log of headless runs).
    void setLogFile(const std::string& path);

private:
    struct Voice {
        std::string clip;
        bool loop = false, playing = false;
        float volume = 1;
        double endsAt = 0;
    };
    struct Shot {
        std::string clip;
        float volume;
        double endsAt;
    };
    double length(const std::string& clip) const;
    void note(Event e);
    std::vector<Voice> m_voices;
    std::vector<Shot> m_shots;
    std::vector<std::pair<std::string, double>> m_lengths;
    double m_now = 0;
    float m_listener = 1;
    std::unique_ptr<AppendLog> m_log;
};

}  // namespace scrub
