/*
 * Reads files that may be damaged, too large or not files at all, and reports each case as a
 * status or a line of text. readKeptFile ties the steps together: it reads, hands the text to the
 * caller, and on failure moves the file aside and logs one error. checkJsonDepth has to run before
 * a recursive parser sees the text.
 */
#include "base/safe_input.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/log.hpp"

namespace scrub {

namespace {

const char* kindOf(mode_t m) {
    if (S_ISDIR(m)) return "a folder";
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISCHR(m)) return "a character device";
    if (S_ISBLK(m)) return "a block device";
    if (S_ISSOCK(m)) return "a socket";
    return "not a regular file";
}

}  // namespace

// out is emptied first and again on failure, so a caller never gets part of a file. The type is
// tested before open because merely opening some devices has effects. stat follows links, so a
// link to a regular file is accepted.
ReadStatus readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) {
    out.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        why = std::string("it is ") + kindOf(st.st_mode);
        return ReadStatus::NotRegular;
    }
    // Non-blocking, so a FIFO swapped in after the check above cannot hold the open; the check
    // is repeated on the descriptor itself.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    ReadStatus status = ReadStatus::Ok;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        status = ReadStatus::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        why = std::string("it is ") + kindOf(st.st_mode);
        status = ReadStatus::NotRegular;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = "it is larger than " + std::to_string(maxBytes) + " bytes";
        status = ReadStatus::TooLarge;
    } else {
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            // A signal can interrupt read before any byte arrives; that is no failure, so it is
            // tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::strerror(errno);
                status = ReadStatus::Failed;
                break;
            }
            if (n == 0) break;
            out.append(buf, static_cast<std::size_t>(n));
            // The file may grow while it is read.
            if (out.size() > maxBytes) {
                why = "it is larger than " + std::to_string(maxBytes) + " bytes";
                status = ReadStatus::TooLarge;
                break;
            }
        }
    }
    ::close(fd);
    if (status != ReadStatus::Ok) out.clear();
    return status;
}

// Counts open brackets outside strings in one pass, with no recursion of its own. With maxDepth 2,
// '[[[' fails at column 3. Columns count bytes, and mismatched brackets are left to the parser.
bool checkJsonDepth(std::string_view text, int maxDepth, std::string& where) {
    int depth = 0, line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and the brackets after it stay uncounted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                where = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                        ": nested deeper than " + std::to_string(maxDepth) + " levels";
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::string moveAside(const std::string& path, int keep, std::string& why) {
    namespace fs = std::filesystem;
    fs::path p(path);
    const std::string prefix = p.filename().string() + ".damaged-";
    std::vector<std::pair<long, fs::path>> copies;
    std::error_code ec;
    fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Only names that end in 1 to 9 digits go on as copies; the limit keeps std::stol within a
        // 32-bit long.
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 9) continue;
        std::string digits = name.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
        copies.emplace_back(std::stol(digits), it->path());
    }
    // Pairs sort by number first, so 10 comes after 9, which sorting by name would not give.
    std::sort(copies.begin(), copies.end());
    long next = copies.empty() ? 1 : copies.back().first + 1;
    // Leaves keep - 1 copies, as the file about to be moved makes one more: with copies 1, 2, 3
    // and keep 3, copy 1 goes and the new one is 4.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) <= copies.size(); ++i)
        fs::remove_all(copies[i].second, ec);
    std::string aside = path + ".damaged-" + std::to_string(next);
    fs::rename(path, aside, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    return aside;
}

void readKeptFile(const std::string& what, const std::string& path, std::size_t maxBytes, int keep,
                  const std::string& startingWith, const std::function<void(const std::string& text)>& take) {
    std::string text, reason;
    const ReadStatus st = readRegularFile(path, maxBytes, text, reason);
    if (st == ReadStatus::Missing) return;
    if (st == ReadStatus::Ok) {
        // When take throws, its message becomes the reason, and control falls through to the same
        // steps as after a failed read.
        try {
            take(text);
            return;
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    std::string why;
    std::string aside = moveAside(path, keep, why);
    if (aside.empty()) {
        // A folder in the way that cannot be moved, for instance: nothing is lost, but nothing can be saved.
        Log::error(what + " file " + path + " is damaged (" + reason + ") and cannot be moved aside (" + why + "); " +
                   startingWith);
        return;
    }
    Log::error(what + " file " + path + " is damaged (" + reason + "); moved aside to " + aside + " and " + startingWith);
}

std::string quoteCut(std::string_view text) {
    constexpr std::size_t kShown = 60;
    // The slack of 20 lets texts of up to 80 bytes through whole, rather than cutting a few bytes
    // to add a note.
    if (text.size() <= kShown + 20) return "'" + std::string(text) + "'";
    // Steps back from byte 60 while it is a UTF-8 continuation byte (10xxxxxx). If a three-byte
    // character starts at byte 59, the cut moves to 59 and leaves it out whole.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "'" + std::string(text.substr(0, cut)) + "...' (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace scrub
