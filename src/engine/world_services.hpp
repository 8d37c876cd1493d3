#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "services/services.hpp"

namespace scrub {

class Prefs;
class AudioBackend;
class Renderer;
class Outbox;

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
