/*
 * Reads a whole regular file up to a size limit, and measures how deeply JSON text is nested
 * before a recursive parser gets to see it. Both report the outcome through the return value and
 * put the explanation for a message into their last parameter.
 */
#include "platform/safe_input.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// out holds the content only when the result is Ok and is empty otherwise; why is left as it was
// on success.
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
            // A signal can interrupt the read before data arrives; that is no failure, so the call
            // is repeated.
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
    // A read that broke off may have left part of the content behind.
    if (status != ReadStatus::Ok) out.clear();
    return status;
}

bool checkJsonDepth(std::string_view text, int maxDepth, std::string& where) {
    int depth = 0, line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            // The next character then becomes column 1; columns count bytes.
            column = 0;
        }
        if (inString) {
            // Brackets inside a string do not nest. The character after a backslash is passed
            // over, so an escaped quote does not end the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                where = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": nested deeper than " +
                        std::to_string(maxDepth) + " levels";
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Without the depth > 0 condition, surplus closing brackets would push the count below
            // zero and let later nesting go past the limit.
            --depth;
        }
    }
    return true;
}

}  // namespace scrub
