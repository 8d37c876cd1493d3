/*
 * Holds the log in one process-wide list: write appends, and the searches scan what trimming and
 * clear have left. Nothing here locks, so threads must take turns.
 */
#include "base/log.hpp"

#include <cstdio>

namespace scrub {
namespace {
std::vector<LogRecord> g_records;
bool g_echo = true;
std::size_t g_capacity = 20000;
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    if (g_echo) {
        const char* tag = level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    // Dropping half at once spares an erase on every line: at 20000 records the oldest 10000 go,
    // and this one makes 10001.
    if (g_records.size() >= g_capacity) g_records.erase(g_records.begin(), g_records.begin() + g_capacity / 2);
    g_records.push_back({level, std::string(text)});
}

const std::vector<LogRecord>& Log::records() { return g_records; }
void Log::clear() { g_records.clear(); }

bool Log::contains(std::string_view text, LogLevel level) {
    for (auto& r : g_records)
        if (r.level == level && r.text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::contains(std::string_view text) {
    for (auto& r : g_records)
        if (r.text.find(text) != std::string::npos) return true;
    return false;
}

int Log::count(std::string_view text) {
    int n = 0;
    for (auto& r : g_records)
        if (r.text == text) ++n;
    return n;
}

void Log::setEcho(bool on) { g_echo = on; }
bool Log::echo() { return g_echo; }
// The floor of 2 keeps half the capacity at 1 or more, so a full log can drop something.
void Log::setCapacity(std::size_t n) { g_capacity = n < 2 ? 2 : n; }

}  // namespace scrub
