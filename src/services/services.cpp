/*
 * Supplies the wall clock, local time parsing and formatting, the link check, the reminder builder
 * and the platform name. Clock adds an offset to either the system time or a fixed moment; the
 * other functions keep no state between calls.
 */
#include "services/services.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "base/locale.hpp"

namespace scrub {

std::int64_t systemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The offset applies in both modes: after set(1000) and advance(60) this gives 1060, while advance
// on a clock not yet fixed shifts the running time.
std::int64_t Clock::now() const { return (m_fixed ? m_at : systemNow()) + m_offset; }

void Clock::set(std::int64_t epochSeconds) {
    m_fixed = true;
    m_at = epochSeconds;
    // Earlier moves are dropped, so now() returns exactly the time given.
    m_offset = 0;
}

bool parseLocalTime(std::string_view text, std::int64_t& epochSeconds, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // Digits only at the digit places: sscanf alone would take "-1", "+5" or " 5" as a field.
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    // The length has to match before the loop, which reads text at each position of the shape.
    if (text.size() != kShape.size()) return fail("it is not of the form YYYY-MM-DD HH:MM:SS");
    for (std::size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != kShape[i])
            return fail("it is not of the form YYYY-MM-DD HH:MM:SS");
    // Needs no checks of its own, because the loop above has shown that these places hold digits.
    auto field = [text](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2), s = field(17, 2);
    struct Range {
        const char* name;
        int value, low, high;
    };
    for (const Range& r : {Range{"year", y, 1970, 9999}, Range{"month", mo, 1, 12}, Range{"day", d, 1, 31},
                           Range{"hour", h, 0, 23}, Range{"minute", mi, 0, 59}, Range{"second", s, 0, 59}})
        if (r.value < r.low || r.value > r.high)
            return fail(std::string("the ") + r.name + " " + std::to_string(r.value) + " is not within " +
                        std::to_string(r.low) + "-" + std::to_string(r.high));
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t at = std::mktime(&tm);
    // mktime rolls 31 April over into May; such a day does not exist.
    if (at == std::time_t(-1) || tm.tm_mday != d || tm.tm_mon != mo - 1)
        return fail("the day " + std::to_string(d) + " does not exist in month " + std::to_string(mo) + " of " +
                    std::to_string(y));
    epochSeconds = at;
    return true;
}

std::string formatLocalTime(std::int64_t epochSeconds, const char* format) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[128];
    // strftime returns 0 when the result does not fit the buffer, which gives an empty string.
    std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

bool isOpenableUrl(std::string_view url) {
    for (std::string_view scheme : {"market:", "mailto:", "https:"})
        if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) return true;
    return false;
}

NotificationRequest notificationAfterHours(std::int32_t id, std::int64_t hours, std::string title, std::string message) {
    NotificationRequest r;
    r.id = id;
    // The product is computed in 64 bits; 24 hours become 86400 seconds.
    r.delaySeconds = hours * 3600;
    r.title = std::move(title);
    r.message = std::move(message);
    return r;  // white, sound, vibrate and lights on, no large icon, "notify_icon_small", inexact
}

// Chosen at compile time by the first matching branch. Android has to come before Linux because
// its compilers define __linux__ as well. Only the two descriptive phrases go through
// translatable; the system names are returned as they stand.
std::string_view runningOn() {
#if defined(__EMSCRIPTEN__)
    return translatable("platform", "a web browser");
#elif defined(__ANDROID__)
    return "Android";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(__linux__)
    return "Linux";
#else
    return translatable("platform", "a computer");
#endif
}
}  // namespace scrub
