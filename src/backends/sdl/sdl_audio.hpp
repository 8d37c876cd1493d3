#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/jobs.hpp"
#include "engine/audio.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace scrub {

// Sound through SDL_mixer. Each voice owns one reserved mixer channel; one-shots take any other
// free channel. Without an audio device it stays silent and keeps time like RecordingAudio.
//
// A long clip (the music) played on a voice is streamed from its file rather than decoded whole
// into memory: one voice at a time has the stream, any other plays it decoded. A clip may also
// come later than the start: <name>.later in the audio folder holds the address it is fetched
// from (the browser's music, downloaded after the first frame). Played before it has arrived, it
// starts once it has; until then its voice counts as playing, so stopping it calls it off.
class SdlAudio final : public AudioBackend {
public:
    // Clips are <assetsRoot>/audio/<name>.wav, or .ogg where there is no .wav.
    explicit SdlAudio(std::string assetsRoot);
    // Clips at least this long stream.
    static constexpr double kStreamSeconds = 20;
    // Asks for a clip that comes later (its address, the file to write); the browser fetches it.
    std::function<void(const std::string& url, const std::string& path)> fetchLater;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // True when a device was opened; false means every call is silent.
    bool hasDevice() const { return m_open; }

    bool checkClip(const std::string& clip, std::string& error) override;
    int createVoice() override;
    void play(int voice, const std::string& clip, bool loop, float volume) override;
    void stop(int voice) override;
    bool isPlaying(int voice) override;
    void setVoiceVolume(int voice, float volume) override;
    void playOneShot(const std::string& clip, float volume) override;
    void setListenerVolume(float volume) override;
    float listenerVolume() const override { return m_listener; }
    void update(double unscaledTime) override;

private:
    std::filesystem::path clipPath(const std::string& clip) const;
    struct Loaded {
        bool tried = false;
        Mix_Chunk* chunk = nullptr;
        std::string error;
    };
    struct PendingClip {
        JobPool::Handle job;
        std::shared_ptr<Loaded> loaded;
    };
    static Loaded loadFile(const std::filesystem::path& path, const std::string& clip);
    Mix_Chunk* load(const std::string& clip, std::string& error);
    // Every clip of the audio folder is decoded on the pool while the window opens: the scene
    // names all of them, and their conversion to the device's format is most of the loading.
    void loadAllClips();
    Mix_Chunk* chunk(const std::string& clip);
    void applyVolume(int channel);
    void ensureChannels(int needed);
    // The .later file of a clip that comes later, or an empty path.
    std::filesystem::path laterFile(const std::string& clip) const;
    bool streams(const std::string& clip) const;
    void playStream(int voice, const std::string& clip, bool loop, float volume);
    // Starts the stream's clip when its file is there; false while it has not arrived.
    bool startStream();
    void endStream();
    void applyStreamVolume();

    std::string m_root;
    bool m_open = false, m_audioInit = false;
    float m_listener = 1;
    int m_voices = 0;
    int m_channels = 0;
    std::vector<float> m_channelVolume;  // before the listener volume
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    std::unique_ptr<JobPool> m_jobs;
    std::unordered_map<std::string, PendingClip> m_pending;
    RecordingAudio m_silent;
    std::string m_oggDecoder;  // "yes", or why Ogg Vorbis cannot be decoded; empty until asked
    struct Stream {
        int voice = -1;  // the voice that has the stream, or -1
        std::string clip;
        bool loop = false, waiting = false;  // waiting: asked for, its file not there yet
        float volume = 1;
    } m_stream;
    Mix_Music* m_music = nullptr;
    std::string m_musicClip;  // the clip m_music holds
    std::vector<std::string> m_asked;  // clips fetched later, asked for already
};

}  // namespace scrub
