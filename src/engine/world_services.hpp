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
class World;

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
    // The listener's volume where there is no audio backend to keep it.
    float listenerVolume = 1;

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
    friend class World;
    // Records the request with its outcome when that comes, at the game and wall time of now.
    Outcome recorder(std::string kind, nlohmann::json args) const;
    double gameTime() const;
    // The world these are the services of (set by it).
    const World* m_world = nullptr;
};

// The preference store of a world, in the shape game code expects: PlayerPrefs(world()).GetInt(...).
// Without a world or a store nothing is kept: each call logs an error naming the key, writes are
// dropped and reads give the default.
class PlayerPrefs {
public:
    explicit PlayerPrefs(World* w) : m_world(w) {}
    explicit PlayerPrefs(World& w) : m_world(&w) {}

    int GetInt(std::string_view key, int def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int v) const;
    void SetString(std::string_view key, std::string_view v) const;
    void DeleteKey(std::string_view key) const;
    void Save() const;

private:
    // The store, or null after logging what was asked of it without one.
    Prefs* store(std::string_view what, std::string_view key) const;
    World* m_world;
};

// Calls on the application a world runs in: quitting, opening links, its data folder.
class Application {
public:
    explicit Application(World& w) : m_world(w) {}
    void Quit() const;
    bool OpenURL(const std::string& url) const;
    // Where the game may write its files (the data folder).
    std::string persistentDataPath() const;

private:
    World& m_world;
};

}  // namespace scrub
