#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace scrub {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;
};

// The debug log. Every line goes to stderr (unless muted) and to an in-memory sink tests read.
class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    static const std::vector<LogRecord>& records();
    static void clear();
    static bool contains(std::string_view text, LogLevel level);
    static bool contains(std::string_view text);
    static int count(std::string_view text);
    static void setEcho(bool on);
    static bool echo();
    // Records past this many are dropped from the front, so a long session does not grow without end.
    static void setCapacity(std::size_t n);
};

}  // namespace scrub
