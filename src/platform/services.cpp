/*
 * Carries out the game's requests to outside services (links, gallery, sharing, notifications) and
 * writes them to the outbox when there is one. A service pointer may be null, in which case the
 * request fails or does nothing instead of crashing. Links and shares may end later: an Outcome
 * made before the hand-over holds the request's details and times, and is called here at once
 * unless the service answers that the result comes later. PlayerPrefs and Application are static
 * fronts that look up the current world on each call, so they also work when there is none.
 */
#include "platform/services.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/locale.hpp"
#include "platform/log.hpp"
#include "platform/outbox.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace scrub {
namespace {
// The fallback is a single store made at first need, so worlds without prefs share it: a value set
// in one is still there in the next.
Prefs& store() {
    World* w = World::currentOrNull();
    if (w && w->services.prefs) return *w->services.prefs;
    static Prefs memory("");
    return memory;
}

std::int64_t systemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Zero outside a world, so a line can be recorded even then.
double gameTime() {
    World* w = World::currentOrNull();
    return w ? w->time() : 0.0;
}
}  // namespace

// The offset counts in both modes. A running clock advanced by 3600 stays an hour ahead; one fixed
// at 1000 and advanced by 60 reads 1060 until it is moved again.
std::int64_t Clock::now() const { return (m_fixed ? m_at : systemNow()) + m_offset; }

// Dropping the offset makes now() return exactly epochSeconds, whatever earlier advance() calls
// added.
void Clock::set(std::int64_t epochSeconds) {
    m_fixed = true;
    m_at = epochSeconds;
    m_offset = 0;
}

// Checks run from shape to ranges to the calendar, each relying on the one before. epochSeconds is
// written only on success and why only on failure, so a caller's default survives a bad text.
bool parseLocalTime(std::string_view text, std::int64_t& epochSeconds, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // Digits only at the digit places: sscanf alone would take "-1", "+5" or " 5" as a field.
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    // The equal length is what lets the loop and field() index the text without bounds checks.
    if (text.size() != kShape.size()) return fail("it is not of the form YYYY-MM-DD HH:MM:SS");
    for (std::size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != kShape[i])
            return fail("it is not of the form YYYY-MM-DD HH:MM:SS");
    // The shape check has proved every place read here a digit. At most four are read, so the int
    // cannot overflow: "2024" grows as 2, 20, 202, 2024.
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
    // Day 31 passes here for every month; short months are caught after mktime.
    for (const Range& r : {Range{"year", y, 1970, 9999}, Range{"month", mo, 1, 12}, Range{"day", d, 1, 31},
                           Range{"hour", h, 0, 23}, Range{"minute", mi, 0, 59}, Range{"second", s, 0, 59}})
        if (r.value < r.low || r.value > r.high)
            return fail(std::string("the ") + r.name + " " + std::to_string(r.value) + " is not within " +
                        std::to_string(r.low) + "-" + std::to_string(r.high));
    // std::tm counts years from 1900 and months from 0, so 2024-03-05 is stored as 124, 2, 5.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // Lets mktime work out whether summer time applies on that date; 0 would put summer times an
    // hour off in zones that have it.
    tm.tm_isdst = -1;
    // mktime rewrites tm in place, which the check below depends on: 2023-02-29 comes back as day
    // 1 of month index 2.
    std::time_t at = std::mktime(&tm);
    // mktime rolls 31 April over into May; such a day does not exist.
    if (at == std::time_t(-1) || tm.tm_mday != d || tm.tm_mon != mo - 1)
        return fail("the day " + std::to_string(d) + " does not exist in month " + std::to_string(mo) + " of " +
                    std::to_string(y));
    epochSeconds = at;
    return true;
}

// strftime returns 0 when the result and its terminator do not fit the buffer, so an overlong
// format gives an empty string, not a cut one.
std::string formatLocalTime(std::int64_t epochSeconds, const char* format) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[128];
    std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

bool isOpenableUrl(std::string_view url) {
    for (std::string_view scheme : {"market:", "mailto:", "https:"})
        if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) return true;
    return false;
}

// The product is taken in 64 bits: 24 hours become 86400 seconds.
NotificationRequest notificationAfterHours(std::int32_t id, std::int64_t hours, std::string title, std::string message) {
    NotificationRequest r;
    r.id = id;
    r.delaySeconds = hours * 3600;
    r.title = std::move(title);
    r.message = std::move(message);
    return r;  // white, sound, vibrate and lights on, no large icon, "notify_icon_small", inexact
}

std::int64_t Services::wallClock() const { return clock ? clock->now() : systemNow(); }

// Both times are captured here, so a line written much later still bears the moment of the
// request. The callback keeps the outbox pointer, not the Services, so the outbox must outlive it.
// It copies args on each call and writes a line each time, so a request must call it just once.
Outcome Services::recorder(std::string kind, nlohmann::json args) const {
    return [box = outbox, kind = std::move(kind), args = std::move(args), t = gameTime(), wall = wallClock()](
               bool ok, const std::string& reason) {
        if (!box) return;
        nlohmann::json line = args;
        line["ok"] = ok;
        if (!reason.empty()) line["reason"] = reason;
        box->record(kind, std::move(line), t, wall);
    };
}

// True means opened or started; a started link can still fail later, which only the outbox then
// shows.
bool Services::openUrl(const std::string& url) {
    Outcome record = recorder("url", {{"url", url}});
    if (!isOpenableUrl(url)) {
        Log::error("OpenURL: refusing link with an unexpected scheme: " + url);
        record(false, "the game opens only market:, mailto: and https: links");
        return false;
    }
    Log::info("OpenURL: " + url);
    // Stands as the answer when there is no opener, so that reason reaches the outbox too.
    Handed h{false, false, "there is no link opener"};
    if (urlOpener) h = urlOpener->open(url, record);
    else Log::error("OpenURL: there is no link opener for " + url);
    // With later set, the opener holds the callback and makes the call; recording here as well
    // would give the request two lines.
    if (!h.later) record(h.ok, h.ok ? std::string() : h.reason);
    return h.ok || h.later;
}

// Failed saves are recorded too, with ok false. The line is written before the events are raised,
// so it precedes anything a listener records.
bool Services::saveToGallery(const Image& picture, const std::string& album, const std::string& stem) {
    bool ok = false;
    std::string file;
    if (picture.empty()) Log::error("Gallery: nothing to save for " + album + "/" + stem);
    else if (gallery) ok = gallery->save(picture, album, stem, file);
    else Log::error("Gallery: there is no gallery to save " + album + "/" + stem + " in");
    // A gallery may have filled in a name before failing; the outbox must not name a file that was
    // not stored.
    if (!ok) file.clear();
    if (outbox)
        outbox->record("gallery",
                       {{"album", album},
                        {"stem", stem},
                        {"file", file},
                        {"width", picture.width},
                        {"height", picture.height},
                        {"ok", ok}},
                       gameTime(), wallClock());
    if (ok) {
        screenshotSaved.raise();
        imageSaved.raise();
    }
    return ok;
}

// The checks run in order and the first refusal wins, so the sheet is reached only with an
// existing file and an authority. Handed starts as failed and not later, so a refusal only has to
// supply the reason.
bool Services::share(const ShareRequest& r) {
    Outcome record = recorder("share", {{"path", r.path},
                                        {"subject", r.subject},
                                        {"message", r.message},
                                        {"isImage", r.isImage},
                                        {"authority", r.authority}});
    Handed h;
    auto refuse = [&h](std::string why) {
        Log::error("Share: " + why);
        h.reason = std::move(why);
    };
    // With an error code, a file system error does not throw but counts as no file. A directory is
    // refused as well.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(r.path, ec)) refuse("there is no file " + r.path);
    else if (r.authority.empty()) refuse("no authority is set for " + r.path);
    else if (!shareSheet) refuse("there is no share sheet for " + r.path);
    else h = shareSheet->share(r, record);
    if (!h.later) record(h.ok, h.ok ? std::string() : h.reason);
    return h.ok || h.later;
}

// The delay is relative, so the notifier is also given the present wall time to count from. The
// outbox line is written even when there is no notifier.
void Services::scheduleNotification(const NotificationRequest& r) {
    if (notifier) notifier->schedule(r, wallClock());
    else Log::error("Notifications: there is no notifier for " + std::to_string(r.id));
    if (outbox) outbox->record("notification", toJson(r), gameTime(), wallClock());
}

// Without a notifier this logs no error, unlike scheduling, but the request is still recorded.
void Services::cancelNotification(std::int32_t id) {
    if (notifier) notifier->cancel(id);
    if (outbox) outbox->record("cancel_notification", {{"id", id}}, gameTime(), wallClock());
}

// Android compilers define __linux__ too, so the Android test has to come before the Linux one.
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

std::vector<PendingNotification> Services::pendingNotifications() const {
    return notifier ? notifier->pending() : std::vector<PendingNotification>{};
}

int PlayerPrefs::GetInt(std::string_view key, int def) { return store().GetInt(key, def); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) { return store().GetString(key, def); }
bool PlayerPrefs::HasKey(std::string_view key) { return store().HasKey(key); }
void PlayerPrefs::SetInt(std::string_view key, int v) { store().SetInt(key, v); }
void PlayerPrefs::SetString(std::string_view key, std::string_view v) { store().SetString(key, v); }
void PlayerPrefs::DeleteKey(std::string_view key) { store().DeleteKey(key); }
void PlayerPrefs::Save() { store().Save(); }

void Application::Quit() {
    if (World* w = World::currentOrNull()) w->Quit();
}

// Empty when there is no world, so check before building a path from it.
std::string Application::persistentDataPath() {
    World* w = World::currentOrNull();
    return w ? w->services.dataDir : std::string();
}

// Without a world there is no outbox either; the log is the only trace of the refused link.
bool Application::OpenURL(const std::string& url) {
    World* w = World::currentOrNull();
    if (!w) {
        Log::error("OpenURL: no world to open " + url + " from");
        return false;
    }
    return w->services.openUrl(url);
}

}  // namespace scrub
