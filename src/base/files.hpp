#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace scrub {

// Writes the whole file or leaves the old one (the folder must exist): the temporary "<path>.tmp" is removed and made
// afresh (so nothing planted under that name is written through or waited on), written, synced and
// renamed over path. beforeRename, when given, runs between the sync and the rename (a test seam).
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         void (*beforeRename)(const std::string& tmpPath) = nullptr);

// JSON text that never throws: bytes that are not UTF-8 become replacement characters.
std::string jsonText(const nlohmann::json& j, int indent = -1);

// A log of one record per line that only grows (outbox.jsonl, analytics.jsonl, sounds.jsonl).
// Opened at the first record without waiting: anything but a regular file in its place (a FIFO, a
// folder, a link) is set aside and logged, and a last line left without its newline is ended first.
class AppendLog {
public:
    // startEmpty: the run's log replaces the last run's (emptied now) instead of adding to it.
    explicit AppendLog(std::string path, bool startEmpty = false);
    ~AppendLog();
    AppendLog(const AppendLog&) = delete;
    AppendLog& operator=(const AppendLog&) = delete;

    // Appends line and a newline; false (logged once) when the log cannot be written.
    bool append(std::string_view line);
    const std::string& path() const { return m_path; }

private:
    bool open();
    std::string m_path;
    bool m_startEmpty;
    int m_fd = -1;
    bool m_failed = false;
};

// One game per data folder: the second game to start on a folder gets false and the reason.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    static constexpr const char* kFileName = "scrubtopia.lock";

    // False only when another process holds the folder; a folder that cannot be locked at all
    // (a file system without locks) is used anyway, with a warning.
    bool acquire(const std::string& dataDir, std::string& why);

private:
    int m_fd = -1;
};

}  // namespace scrub
