#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/event.hpp"

namespace scrub {

struct Image;

// The system's wall clock, in seconds since the epoch.
std::int64_t systemNow();

// Wall-clock time for the few things that need it (daily bonus, screenshot names, reminders).
// It follows the system clock until a test or a script fixes it; from then on it stands still
// except when moved on.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch.
    virtual std::int64_t now() const;
    void set(std::int64_t epochSeconds);
    // Moves the clock on (back, for negative seconds).
    void advance(std::int64_t seconds) { m_offset += seconds; }
    bool isFixed() const { return m_fixed; }

private:
    bool m_fixed = false;
    std::int64_t m_at = 0, m_offset = 0;
};

// "yyyy-MM-dd HH:mm:ss" as local time to epoch seconds; false (with the reason in why) when the
// text is not such a time or a field is out of range.
bool parseLocalTime(std::string_view text, std::int64_t& epochSeconds, std::string* why = nullptr);
// The local time formatted as strftime does ("%Y-%m-%d_%H-%M-%S").
std::string formatLocalTime(std::int64_t epochSeconds, const char* format);

// Call-backs a service raises.
using ServiceEvent = Event<>;

// What an outside service made of a request at once: done, or not (and why), or started, its
// outcome to come later.
struct Handed {
    bool ok = false;
    bool later = false;
    std::string reason;
};
// Told the outcome of a started request once it has one; a reason with ok says what is known.
using Outcome = std::function<void(bool ok, const std::string& reason)>;

// Hands a link to whatever opens links on the device.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // A request answered later tells `later`, from poll() or at the opener's end at the latest.
    virtual Handed open(const std::string& url, const Outcome& later) = 0;
    // Tells the outcomes of started requests that have ended since.
    virtual void poll() {}
};

// The device's photo gallery.
class Gallery {
public:
    virtual ~Gallery() = default;
    // Stores the picture in the album under the stem, and says in file the name it is stored under
    // there (a gallery may tell a copy from a picture of the same stem); false (logged) when it
    // could not.
    virtual bool save(const Image& picture, const std::string& album, const std::string& stem, std::string& file) = 0;
};

struct ShareRequest {
    std::string path;  // the file offered
    std::string subject;
    std::string message;
    bool isImage = true;
    std::string authority;  // the package that owns the file
};

// The system share sheet; returns without waiting for the player.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // As UrlOpener::open.
    virtual Handed share(const ShareRequest& request, const Outcome& later) = 0;
    virtual void poll() {}
};

enum class NotificationDelivery { Inexact, Exact, ExactAndIdle };

struct NotificationRequest {
    std::int32_t id = 0;
    std::int64_t delaySeconds = 0;
    std::string title;
    std::string message;  // also the ticker text
    std::uint8_t colour[4] = {255, 255, 255, 255};  // red, green, blue, alpha
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string largeIcon;
    std::string smallIcon = "notify_icon_small";
    NotificationDelivery delivery = NotificationDelivery::Inexact;
};

// The game's reminders: every field as the game fills it, after a whole number of hours.
NotificationRequest notificationAfterHours(std::int32_t id, std::int64_t hours, std::string title, std::string message);

struct PendingNotification {
    NotificationRequest request;
    std::int64_t due = 0;  // epoch seconds
};

// Local notifications, shown after their delay even when the game is not running.
class Notifier {
public:
    virtual ~Notifier() = default;
    // A request with the identifier of a pending one replaces it.
    virtual void schedule(const NotificationRequest& request, std::int64_t now) = 0;
    virtual void cancel(std::int32_t id) = 0;
    virtual std::vector<PendingNotification> pending() const = 0;
};

// What the game runs on, as a person would name it: "Android", "Linux", "a web browser".
std::string_view runningOn();

// The schemes the game opens; the one check every opener applies.
bool isOpenableUrl(std::string_view url);

}  // namespace scrub
