#include "base/files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/log.hpp"
#include "base/safe_input.hpp"

namespace scrub {
namespace fs = std::filesystem;

namespace {

constexpr int kKeptAside = 5;

bool writeAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

const char* kindAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return nullptr;
    if (S_ISLNK(st.st_mode)) return "a link";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISREG(st.st_mode)) return "a file";
    return "not a regular file";
}

// Opens path for writing without following a link and without waiting on a FIFO. Anything but a
// regular file there is moved aside (logged, under what) and a fresh file made in its place.
int openRegular(const std::string& path, int flags, const char* what) {
    // Read too: a log looks at its last byte.
    flags |= O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags, 0644);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    const int openErrno = errno;
    if (fd >= 0) ::close(fd);
    const char* kind = kindAt(path);
    if (!kind) {
        Log::error(std::string(what) + ": cannot open " + path + ": " + std::strerror(openErrno));
        return -1;
    }
    std::string why;
    std::string aside = moveAside(path, kKeptAside, why);
    if (aside.empty()) {
        Log::error(std::string(what) + ": " + path + " is " + kind + " and cannot be moved aside (" + why + ")");
        return -1;
    }
    Log::error(std::string(what) + ": " + path + " was " + kind + "; moved aside to " + aside);
    fd = ::open(path.c_str(), (flags & ~O_TRUNC) | O_EXCL, 0644);
    if (fd < 0) Log::error(std::string(what) + ": cannot create " + path + ": " + std::strerror(errno));
    return fd;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         void (*beforeRename)(const std::string& tmpPath)) {
    std::error_code ec;
    const std::string tmp = path + ".tmp";
    // Made afresh, never one already there: a FIFO or a link planted under the temporary name
    // must not be written through or waited on.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        // A folder cannot be unlinked: it is moved out of the way instead.
        std::string why;
        if (moveAside(tmp, kKeptAside, why).empty()) {
            error = "cannot remove " + tmp + ": " + why;
            return false;
        }
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, bytes);
#ifndef __EMSCRIPTEN__
    // In the browser the file is in memory, and fsync there would suspend the program to copy the
    // whole folder to IndexedDB; the caller copies it after the rename instead.
    if (ok) ok = ::fsync(fd) == 0;
#endif
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        error = "cannot write " + tmp;
        fs::remove(tmp, ec);
        return false;
    }
    if (beforeRename) beforeRename(tmp);
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

std::string jsonText(const nlohmann::json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

AppendLog::AppendLog(std::string path, bool startEmpty) : m_path(std::move(path)), m_startEmpty(startEmpty) {
    // The last run's records go at once, even when this run writes none.
    if (m_startEmpty && !open()) m_failed = true;
}

AppendLog::~AppendLog() {
    if (m_fd >= 0) ::close(m_fd);
}

bool AppendLog::open() {
    m_fd = openRegular(m_path, O_APPEND | (m_startEmpty ? O_TRUNC : 0), "Log file");
    if (m_fd < 0) return false;
    if (m_startEmpty) return true;
    struct stat st {};
    char last = '\n';
    if (::fstat(m_fd, &st) == 0 && st.st_size > 0 && ::pread(m_fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        writeAll(m_fd, "\n");
    return true;
}

bool AppendLog::append(std::string_view line) {
    if (m_failed) return false;
    if (m_fd < 0 && !open()) {
        m_failed = true;
        Log::error("Log file: nothing more is written to " + m_path + " in this run");
        return false;
    }
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line).push_back('\n');
    if (writeAll(m_fd, text)) return true;
    Log::error("Log file: cannot append to " + m_path + ": " + std::strerror(errno));
    return false;
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

bool DataFolderLock::acquire(const std::string& dataDir, std::string& why) {
#ifdef __EMSCRIPTEN__
    (void)dataDir;
    (void)why;
    return true;
#else
    const std::string path = (fs::path(dataDir) / kFileName).string();
    m_fd = openRegular(path, 0, "Data folder lock");
    if (m_fd < 0) {
        Log::warning("Data folder " + dataDir + " is used without a lock");
        return true;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return true;
    const int err = errno;
    ::close(m_fd);
    m_fd = -1;
    if (err == EWOULDBLOCK) {
        why = "another game is running on the data folder " + dataDir;
        return false;
    }
    Log::warning("Data folder " + dataDir + " is used without a lock: " + std::strerror(err));
    return true;
#endif
}

}  // namespace scrub
