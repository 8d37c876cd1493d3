#pragma once
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace scrub {

// Integer and text values kept in <dataDir>/prefs.json. Changes are written within a second
// (coalesced), on Save(), when the app goes to the background and on quit.
class Prefs {
public:
    using Value = std::variant<int, std::string>;

    // An empty folder keeps everything in memory only.
    explicit Prefs(std::string dataDir);
    ~Prefs();

    int GetInt(std::string_view key, int def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int v);
    void SetString(std::string_view key, std::string_view v);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes now, atomically (writeFileAtomically). False (and logged) when it fails.
    bool Save();
    // Saves when a change is older than the coalescing delay; called once a frame.
    void poll();
    bool dirty() const { return m_dirty; }
    std::string filePath() const;
    const std::map<std::string, Value, std::less<>>& values() const { return m_values; }
    void setCoalesceDelay(std::chrono::milliseconds d) { m_delay = d; }

    // Test seam: called between writing the temporary file and renaming it.
    void (*beforeRename)(const std::string& tmpPath) = nullptr;
    // Called after each save that reached the file (the browser build then copies the folder to
    // lasting storage).
    void (*afterSave)() = nullptr;

private:
    void load();
    void touch();
    std::string m_dir;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
    std::chrono::steady_clock::time_point m_dirtySince;
    std::chrono::milliseconds m_delay{1000};
};

}  // namespace scrub
