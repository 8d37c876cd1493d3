/*
 * Simulates playback without a device: starts and stops become events, and whether a sound still
 * runs is worked out from its clip's length and a clock that only update moves. Voices are
 * addressed by their index, while one-shots live in a list of their own and are dropped once they
 * end. A clip's length comes from setClipLength, else from its WAVE header, else from a default.
 * The same header reader serves checkClip and wavSeconds.
 */
#include "engine/audio.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "base/log.hpp"
#include "engine/world.hpp"

namespace scrub {

namespace {

constexpr double kDefaultLength = 0.5;

// The top byte is widened to unsigned before its shift, since shifting a value of 128 or more by
// 24 would not fit a signed int.
std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

// Length in seconds of a RIFF WAVE file, or a negative number when it is not one.
double wavLength(const std::filesystem::path& path, bool* isWave = nullptr) {
    if (isWave) *isWave = false;
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    if (isWave) *isWave = true;
    std::uint32_t byteRate = 0;
    unsigned char chunk[8];
    // Walks the chunks in file order, so unknown ones before the sound data are stepped over by
    // their stated size.
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        std::uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
            byteRate = le32(fmt + 8);
            // Chunks are padded to an even length: a size of 18 skips 2 more bytes, and 17 also
            // skips 2, one of them padding.
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // 88200 bytes at 176400 bytes a second give 0.5 s. A data chunk met before any format
            // chunk leaves the rate 0 and yields -1 instead of a division by zero.
            return byteRate ? double(size) / byteRate : -1;
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    return -1;
}

}  // namespace

double wavSeconds(const std::filesystem::path& path) { return wavLength(path); }

bool RecordingAudio::checkClip(const std::string& clip, std::string& error) {
    if (assetsDir.empty()) return true;
    std::filesystem::path path = std::filesystem::path(assetsDir) / "audio" / (clip + ".wav");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "clip '" + clip + "': file not found";
        return false;
    }
    // Only the header decides here: a WAVE file whose length cannot be worked out still passes,
    // and length() then falls back to the default.
    bool isWave = false;
    wavLength(path, &isWave);
    if (!isWave) {
        error = "clip '" + clip + "': not a RIFF WAVE file";
        return false;
    }
    return true;
}

double RecordingAudio::length(const std::string& clip) const {
    // The latest setClipLength wins.
    for (auto it = m_lengths.rbegin(); it != m_lengths.rend(); ++it)
        if (it->first == clip) return it->second;
    if (!assetsDir.empty()) {
        double seconds = wavLength(std::filesystem::path(assetsDir) / "audio" / (clip + ".wav"));
        if (seconds >= 0) return seconds;
    }
    return kDefaultLength;
}

void RecordingAudio::setLogFile(const std::string& path) { m_log = std::make_unique<AppendLog>(path, true); }

// The time is stamped before the line is written, so the log and the stored event agree.
void RecordingAudio::note(Event e) {
    if (gameTime) e.time = gameTime();
    if (m_log) {
        nlohmann::json line = {
            {"what", e.what}, {"clip", e.clip}, {"channel", e.voice}, {"volume", e.volume}, {"t", e.time}};
        m_log->append(jsonText(line));
    }
    events.push_back(std::move(e));
}

int RecordingAudio::createVoice() {
    m_voices.emplace_back();
    return int(m_voices.size()) - 1;
}

void RecordingAudio::play(int voice, const std::string& clip, bool loop, float volume) {
    if (voice < 0 || voice >= int(m_voices.size())) return;
    Voice& v = m_voices[voice];
    v.clip = clip;
    v.loop = loop;
    v.playing = true;
    v.volume = volume;
    // The end is fixed at the start, so a later setClipLength does not change a sound already
    // playing.
    v.endsAt = m_now + length(clip);
    note({loop ? "loop" : "play", clip, voice, volume * m_listener});
}

void RecordingAudio::stop(int voice) {
    if (voice < 0 || voice >= int(m_voices.size())) return;
    Voice& v = m_voices[voice];
    v.playing = false;
    note({"stop", v.clip, voice, 0});
}

bool RecordingAudio::isPlaying(int voice) {
    if (voice < 0 || voice >= int(m_voices.size())) return false;
    const Voice& v = m_voices[voice];
    // The end is exclusive: a 0.5 s clip started at 2.0 no longer plays at 2.5. A loop ignores
    // endsAt and runs until stopped or replaced.
    return v.playing && (v.loop || m_now < v.endsAt);
}

void RecordingAudio::setVoiceVolume(int voice, float volume) {
    if (voice >= 0 && voice < int(m_voices.size())) m_voices[voice].volume = volume;
}

void RecordingAudio::playOneShot(const std::string& clip, float volume) {
    m_shots.push_back({clip, volume, m_now + length(clip)});
    note({"oneshot", clip, -1, volume * m_listener});
}

void RecordingAudio::update(double unscaledTime) {
    m_now = unscaledTime;
    // Sounds that run out leave no "stop" event; only a call to stop() records one.
    std::erase_if(m_shots, [&](const Shot& s) { return s.endsAt <= m_now; });
    for (Voice& v : m_voices)
        if (v.playing && !v.loop && v.endsAt <= m_now) v.playing = false;
}

std::vector<std::string> RecordingAudio::audible() const {
    std::vector<std::string> out;
    // The listener volume is read now, so muting hides running sounds without ending them.
    for (const Voice& v : m_voices)
        if (v.playing && (v.loop || m_now < v.endsAt) && v.volume * m_listener > 0) out.push_back(v.clip);
    for (const Shot& s : m_shots)
        if (m_now < s.endsAt && s.volume * m_listener > 0) out.push_back(s.clip);
    return out;
}

}  // namespace scrub
