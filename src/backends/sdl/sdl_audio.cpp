#include "backends/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "base/log.hpp"

namespace scrub {

namespace {

constexpr int kInitialChannels = 32;
// Channels kept for one-shots beyond those the voices reserve.
constexpr int kMinShotChannels = 8;
constexpr int kShotGroup = 1;

float clamp01f(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA writes a dozen lines of its configuration's errors to stderr before
// SDL gives up; the game says it in one line instead. SDL loads the same library, so its handler
// is the one set here.
void quietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&dropAlsaMessage);
}
#else
void quietAlsa() {}
#endif

}  // namespace

SdlAudio::SdlAudio(std::string assetsRoot) : m_root(std::move(assetsRoot)) {
    // What the processor can do is worked out once, here, before the mixer's and our own threads
    // need it (see SdlRenderer).
    SDL_SIMDGetAlignment();
    m_silent.assetsDir = m_root;
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning("no sound device: playing silently");
        return;
    }
    m_audioInit = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning("no sound device: playing silently");
        return;
    }
    m_open = true;
    ensureChannels(kInitialChannels);
    loadAllClips();
}

SdlAudio::~SdlAudio() {
    m_jobs.reset();
    for (auto& [name, pending] : m_pending)
        if (pending.loaded->chunk) Mix_FreeChunk(pending.loaded->chunk);
    if (m_open) {
        Mix_HaltMusic();
        if (m_music) Mix_FreeMusic(m_music);
        Mix_HaltChannel(-1);
        for (auto& [name, c] : m_chunks)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (m_audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::ensureChannels(int needed) {
    if (needed > m_channels) {
        int count = std::max(needed, m_channels * 2);
        m_channels = Mix_AllocateChannels(count);
        m_channelVolume.resize(std::size_t(m_channels), 1.f);
        for (int ch = 0; ch < m_channels; ++ch) applyVolume(ch);
    }
    // Grouping the unreserved channels lets a one-shot pick a free one and set its volume before it starts.
    if (m_voices > 0) Mix_GroupChannels(0, m_voices - 1, -1);
    Mix_GroupChannels(m_voices, m_channels - 1, kShotGroup);
}

void SdlAudio::applyVolume(int channel) {
    float v = clamp01f(m_channelVolume[std::size_t(channel)]) * clamp01f(m_listener);
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

std::filesystem::path SdlAudio::clipPath(const std::string& clip) const {
    namespace fs = std::filesystem;
    fs::path wav = fs::path(m_root) / "audio" / (clip + ".wav");
    // The browser build carries its clips as Ogg Vorbis.
    fs::path ogg = fs::path(m_root) / "audio" / (clip + ".ogg");
    std::error_code ec;
    return !fs::is_regular_file(wav, ec) && fs::is_regular_file(ogg, ec) ? ogg : wav;
}

std::filesystem::path SdlAudio::laterFile(const std::string& clip) const {
    std::filesystem::path later = std::filesystem::path(m_root) / "audio" / (clip + ".later");
    std::error_code ec;
    return std::filesystem::is_regular_file(later, ec) ? later : std::filesystem::path();
}

bool SdlAudio::streams(const std::string& clip) const {
    if (!laterFile(clip).empty()) return true;
    std::filesystem::path path = clipPath(clip);
    return path.extension() == ".wav" && wavSeconds(path) >= kStreamSeconds;
}

SdlAudio::Loaded SdlAudio::loadFile(const std::filesystem::path& path, const std::string& clip) {
    Loaded l;
    l.tried = true;
    // Closed here: SDL_mixer does not free the stream itself when it fails to recognise the data.
    SDL_ClearError();
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    l.chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    // SDL_mixer leaves a clip in the buffer it converted it in, sixteen times the file's samples
    // for ours (22 kHz mono to 44 kHz stereo) of which the clip fills a quarter: the rest goes back.
    if (l.chunk && l.chunk->allocated && l.chunk->alen > 0)
        if (auto* fitted = static_cast<Uint8*>(SDL_realloc(l.chunk->abuf, l.chunk->alen))) l.chunk->abuf = fitted;
    if (!l.chunk) {
        // SDL_mixer gives no reason when none of its decoders takes the file.
        std::string why = Mix_GetError();
        l.error = "clip '" + clip + "': " + (why.empty() ? "no decoder for this kind of file" : why);
    }
    if (rw) SDL_RWclose(rw);
    return l;
}

Mix_Chunk* SdlAudio::load(const std::string& clip, std::string& error) {
    if (auto pending = m_pending.find(clip); pending != m_pending.end()) {
        JobPool::finish(pending->second.job);
        Loaded l = std::move(*pending->second.loaded);
        m_pending.erase(pending);
        if (l.tried) {
            if (!l.chunk) error = l.error;
            return l.chunk;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(clipPath(clip), ec)) {
        error = "clip '" + clip + "': file not found";
        return nullptr;
    }
    Loaded l = loadFile(clipPath(clip), clip);
    if (!l.chunk) error = l.error;
    return l.chunk;
}

namespace {
bool fileStartsWith(const std::filesystem::path& path, const char* magic, std::size_t at = 0) {
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) return false;
    char head[12] = {};
    std::size_t n = std::strlen(magic);
    bool same = at + n <= sizeof head && SDL_RWread(rw, head, 1, at + n) == at + n &&
                std::memcmp(head + at, magic, n) == 0;
    SDL_RWclose(rw);
    return same;
}

// Only plain RIFF WAVE data is decoded off the main thread: SDL_mixer hands anything else to its
// music decoders, whose set-up is not made for several threads.
bool looksLikeWave(const std::filesystem::path& path) {
    return fileStartsWith(path, "RIFF") && fileStartsWith(path, "WAVE", 8);
}
}  // namespace

void SdlAudio::loadAllClips() {
    namespace fs = std::filesystem;
    // SDL picks its sample converters at the first conversion, unguarded: workers converting at
    // once could see none ("No conversion from source format"), so the first one is made here.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) == 0) return;
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, freq / 2, format, Uint8(channels), freq);
    // One at a time: side by side, those conversion buffers made a fifth of the window's peak memory.
    m_jobs = std::make_unique<JobPool>(JobPool::suggestedThreads(1), SDL_TLSCleanup);
    std::error_code ec;
    std::vector<std::pair<std::uintmax_t, fs::path>> files;
    for (fs::directory_iterator it(fs::path(m_root) / "audio", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->path().extension() != ".wav" || !fs::is_regular_file(it->path(), typeEc)) continue;
        if (wavSeconds(it->path()) >= kStreamSeconds) continue;
        files.emplace_back(fs::file_size(it->path(), typeEc), it->path());
    }
    // The longest first: the last to finish bounds the wait.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& file : files) {
        fs::path path = file.second;
        std::string clip = path.stem().string();
        auto loaded = std::make_shared<Loaded>();
        auto job = m_jobs->add([loaded, path, clip] {
            if (looksLikeWave(path)) *loaded = loadFile(path, clip);
        });
        m_pending.emplace(std::move(clip), PendingClip{std::move(job), std::move(loaded)});
    }
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    auto found = m_chunks.find(clip);
    if (found != m_chunks.end()) return found->second;
    std::string error;
    Mix_Chunk* c = load(clip, error);
    if (!c) Log::error(error);
    m_chunks.emplace(clip, c);
    return c;
}

bool SdlAudio::checkClip(const std::string& clip, std::string& error) {
    if (!laterFile(clip).empty()) return true;
    const std::filesystem::path path = clipPath(clip);
    if (path.extension() == ".wav" && wavSeconds(path) >= kStreamSeconds) return true;
    if (path.extension() == ".ogg") {
        // Decoded when first played: decoding every clip here would hold up the first frame, and
        // keep clips in memory that no screen shown plays.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            error = "clip '" + clip + "': file not found";
            return false;
        }
        if (!fileStartsWith(path, "OggS")) {
            error = "clip '" + clip + "': not an Ogg file";
            return false;
        }
        // Without a Vorbis decoder in SDL_mixer every clip would fail only when first played.
        if (m_oggDecoder.empty()) m_oggDecoder = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) ? "yes" : Mix_GetError();
        if (m_oggDecoder == "yes") return true;
        error = "clip '" + clip + "': this build of SDL_mixer cannot decode Ogg Vorbis (" + m_oggDecoder + ")";
        return false;
    }
    if (m_open) {
        auto found = m_chunks.find(clip);
        if (found != m_chunks.end() && found->second) return true;
        // Checked clips are the ones about to be played, so the loaded chunk is kept.
        Mix_Chunk* c = load(clip, error);
        if (c) m_chunks[clip] = c;
        return c != nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(clipPath(clip), ec)) {
        error = "clip '" + clip + "': file not found";
        return false;
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(clipPath(clip).string().c_str(), &spec, &buffer, &length)) {
        error = "clip '" + clip + "': " + SDL_GetError();
        return false;
    }
    SDL_FreeWAV(buffer);
    return true;
}

int SdlAudio::createVoice() {
    if (!m_open) return m_silent.createVoice();
    int voice = m_voices++;
    ensureChannels(m_voices + kMinShotChannels);
    Mix_ReserveChannels(m_voices);
    // A one-shot may still be sounding on the channel this voice now owns.
    Mix_HaltChannel(voice);
    m_channelVolume[std::size_t(voice)] = 1;
    applyVolume(voice);
    return voice;
}

void SdlAudio::play(int voice, const std::string& clip, bool loop, float volume) {
    if (!m_open) {
        // Matches a device's behaviour: a clip that cannot be loaded does not play.
        std::string error;
        if (m_silent.checkClip(clip, error)) return m_silent.play(voice, clip, loop, volume);
        return m_silent.stop(voice);
    }
    if (voice < 0 || voice >= m_voices) return;
    if (streams(clip) && (m_stream.voice < 0 || m_stream.voice == voice)) return playStream(voice, clip, loop, volume);
    if (m_stream.voice == voice) endStream();
    Mix_Chunk* c = chunk(clip);
    if (!c) {
        Mix_HaltChannel(voice);
        return;
    }
    m_channelVolume[std::size_t(voice)] = volume;
    applyVolume(voice);
    Mix_PlayChannel(voice, c, loop ? -1 : 0);
}

void SdlAudio::playStream(int voice, const std::string& clip, bool loop, float volume) {
    Mix_HaltChannel(voice);
    m_stream = {voice, clip, loop, false, volume};
    if (startStream()) return;
    m_stream.waiting = true;
    std::filesystem::path later = laterFile(clip);
    if (later.empty() || !fetchLater || std::find(m_asked.begin(), m_asked.end(), clip) != m_asked.end()) return;
    m_asked.push_back(clip);
    std::string url;
    if (SDL_RWops* rw = SDL_RWFromFile(later.string().c_str(), "rb")) {
        char text[256] = {};
        url.assign(text, SDL_RWread(rw, text, 1, sizeof text - 1));
        SDL_RWclose(rw);
    }
    url.erase(std::find_if(url.begin(), url.end(), [](char c) { return c == '\n' || c == '\r'; }), url.end());
    // The file written is named after the clip, whatever the address says: only its kind is taken.
    std::string kind = std::filesystem::path(url).extension().string();
    if (kind != ".ogg" && kind != ".wav") {
        Log::error("clip '" + clip + "': " + later.filename().string() + " names no .ogg or .wav file");
        m_stream.waiting = false;
        return;
    }
    fetchLater(url, (std::filesystem::path(m_root) / "audio" / (clip + kind)).string());
}

bool SdlAudio::startStream() {
    std::filesystem::path path = clipPath(m_stream.clip);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    if (!m_music || m_musicClip != m_stream.clip) {
        Mix_HaltMusic();
        if (m_music) Mix_FreeMusic(m_music);
        m_music = Mix_LoadMUS(path.string().c_str());
        m_musicClip = m_music ? m_stream.clip : std::string();
        if (!m_music) {
            Log::error("clip '" + m_stream.clip + "': " + Mix_GetError());
            return true;
        }
    }
    applyStreamVolume();
    Mix_PlayMusic(m_music, m_stream.loop ? -1 : 1);
    return true;
}

void SdlAudio::endStream() {
    Mix_HaltMusic();
    m_stream = {};
}

void SdlAudio::applyStreamVolume() {
    Mix_VolumeMusic(static_cast<int>(std::lround(clamp01f(m_stream.volume) * clamp01f(m_listener) * MIX_MAX_VOLUME)));
}

void SdlAudio::stop(int voice) {
    if (!m_open) return m_silent.stop(voice);
    if (voice >= 0 && voice == m_stream.voice) endStream();
    if (voice >= 0 && voice < m_voices) Mix_HaltChannel(voice);
}

bool SdlAudio::isPlaying(int voice) {
    if (!m_open) return m_silent.isPlaying(voice);
    if (voice >= 0 && voice == m_stream.voice) return m_stream.waiting || Mix_PlayingMusic() != 0;
    return voice >= 0 && voice < m_voices && Mix_Playing(voice) != 0;
}

void SdlAudio::setVoiceVolume(int voice, float volume) {
    if (!m_open) return m_silent.setVoiceVolume(voice, volume);
    if (voice >= 0 && voice == m_stream.voice) {
        m_stream.volume = volume;
        applyStreamVolume();
    }
    if (voice < 0 || voice >= m_voices) return;
    m_channelVolume[std::size_t(voice)] = volume;
    applyVolume(voice);
}

void SdlAudio::playOneShot(const std::string& clip, float volume) {
    if (!m_open) return m_silent.playOneShot(clip, volume);
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    int ch = Mix_GroupAvailable(kShotGroup);
    if (ch < 0) ch = Mix_GroupOldest(kShotGroup);
    if (ch < 0) return;
    m_channelVolume[std::size_t(ch)] = volume;
    applyVolume(ch);
    Mix_PlayChannel(ch, c, 0);
}

void SdlAudio::setListenerVolume(float volume) {
    m_listener = volume;
    m_silent.setListenerVolume(volume);
    if (m_open) {
        for (int ch = 0; ch < m_channels; ++ch) applyVolume(ch);
        if (m_stream.voice >= 0) applyStreamVolume();
    }
}

void SdlAudio::update(double unscaledTime) {
    if (m_open) {
        if (m_stream.waiting && startStream()) m_stream.waiting = false;
        return;
    }
    m_silent.update(unscaledTime);
    // Nobody reads them here; keep memory flat over a long session.
    m_silent.events.clear();
}

}  // namespace scrub
