#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace scrub {

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };

// Reads a regular file of at most maxBytes. A FIFO, a device, a folder or a link to one is never
// opened for reading, so nothing can make the caller wait or read without end. On anything but Ok,
// why says what the path is or what went wrong.
ReadStatus readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why);

// Looks for arrays and objects nested deeper than maxDepth without building anything, so the
// parsers after it never recurse without bound. False with "line L, column C: ..." in where.
bool checkJsonDepth(std::string_view text, int maxDepth, std::string& where);

// Moves a damaged file to "<path>.damaged-N" (N one more than the highest there) and removes the
// oldest such copies beyond keep. Returns the new name, or empty with why when it cannot be moved.
std::string moveAside(const std::string& path, int keep, std::string& why);
// Reads a file the game keeps for itself, of the kind named by what ("Preferences"): nothing
// happens when it is missing; else take gets its text. One that cannot be read, or whose text take
// refuses by throwing, is moved aside as moveAside does (keeping keep copies), and one error line
// says why, where it went and what the game does now (startingWith).
void readKeptFile(const std::string& what, const std::string& path, std::size_t maxBytes, int keep,
                  const std::string& startingWith, const std::function<void(const std::string& text)>& take);

// The text in single quotes for an error line; one too long for a line is cut after its first
// few dozen characters (never inside a UTF-8 character) and said how long it was:
// 'aaaa...' (100000 bytes).
std::string quoteCut(std::string_view text);

// Limits for the files the game reads.
inline constexpr std::size_t kMaxDataFileBytes = 4u << 20;
inline constexpr int kMaxJsonDepth = 64;

}  // namespace scrub
