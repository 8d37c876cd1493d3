#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/event.hpp"

namespace scrub {

class Prefs;
class AudioBackend;
class Renderer;
class Outbox;
struct Image;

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

// Outside services a scene reaches; any may be null in a bare test world. Game code goes through
// the calls below rather than the service pointers: they check what is handed out and record it
// in the outbox.
struct Services {
    Prefs* prefs = nullptr;
    AudioBackend* audio = nullptr;
    Renderer* renderer = nullptr;
    Clock* clock = nullptr;
    UrlOpener* urlOpener = nullptr;
    Gallery* gallery = nullptr;
    ShareSheet* shareSheet = nullptr;
    Notifier* notifier = nullptr;
    Outbox* outbox = nullptr;
    std::string dataDir;
    std::string assetsDir;

    // Only market:, mailto: and https: links; anything else is refused and logged. Each request
    // is one outbox line with its outcome ("ok", and "reason" when it failed), written once that
    // is known: a link handed to a desktop opener is recorded when the opener ends. True unless
    // it failed at once.
    bool openUrl(const std::string& url);
    // On success raises screenshotSaved, then imageSaved.
    bool saveToGallery(const Image& picture, const std::string& album, const std::string& stem);
    // Refused when the file does not exist or the authority is empty. Recorded as openUrl is.
    bool share(const ShareRequest& request);
    void scheduleNotification(const NotificationRequest& request);
    void cancelNotification(std::int32_t id);
    // Nothing without a notifier.
    std::vector<PendingNotification> pendingNotifications() const;
    // The clock's time, or the system's when there is no clock.
    std::int64_t wallClock() const;

    ServiceEvent screenshotSaved;
    ServiceEvent imageSaved;

private:
    // Records the request with its outcome when that comes, at the game and wall time of now.
    Outcome recorder(std::string kind, nlohmann::json args) const;
};

// What the game runs on, as a person would name it: "Android", "Linux", "a web browser".
std::string_view runningOn();

// The schemes the game opens; the one check every opener applies.
bool isOpenableUrl(std::string_view url);

// The preference store of the current world, in the shape game code expects. Without a store
// (bare test worlds) values live in memory for the process.
struct PlayerPrefs {
    static int GetInt(std::string_view key, int def = 0);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int v);
    static void SetString(std::string_view key, std::string_view v);
    static void DeleteKey(std::string_view key);
    static void Save();
};

// Process-level calls: quitting, opening links.
struct Application {
    static void Quit();
    // The current world's openUrl.
    static bool OpenURL(const std::string& url);
    // Where the game may write its files (the data folder).
    static std::string persistentDataPath();
};

}  // namespace scrub
