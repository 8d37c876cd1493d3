#pragma once
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/services.hpp"

namespace scrub {

// Links go to the desktop opener (xdg-open) as an argument vector, never through a shell.
class DesktopUrlOpener final : public UrlOpener {
public:
    ~DesktopUrlOpener() override;
    bool open(const std::string& url) override;

private:
    // Collects openers that have ended, logging the ones that failed.
    void reap(bool block);
    std::map<pid_t, std::string> m_running;
};

// Pictures go to <picturesDir>/<album>/<stem>.png, or "<stem> (2).png" and on when that is taken.
class DesktopGallery final : public Gallery {
public:
    explicit DesktopGallery(std::string picturesDir) : m_dir(std::move(picturesDir)) {}
    bool save(const Image& picture, const std::string& album, const std::string& stem, std::string& file) override;
    const std::string& folder() const { return m_dir; }

private:
    std::string m_dir;
};

// Stand-in for the share sheet: checks the file and the authority, logs what it would share,
// puts the message on the clipboard when a window is open, and hands the picture to the desktop
// opener as an argument vector (never a shell). Headless runs open nothing.
class DesktopShareSheet final : public ShareSheet {
public:
    explicit DesktopShareSheet(bool openPicture = false) : m_openPicture(openPicture) {}
    ~DesktopShareSheet() override;
    bool share(const ShareRequest& request) override;

private:
    void reap(bool block);
    bool m_openPicture;
    std::map<pid_t, std::string> m_running;
};

// Pending requests kept in <dataDir>/notifications.json, written atomically on every change.
// A request whose time has come is shown and forgotten: while the game runs, and at the next
// start for one that came due while it was closed.
class DesktopNotifier final : public Notifier {
public:
    static constexpr const char* kFileName = "notifications.json";
    using Show = std::function<void(const NotificationRequest&)>;
    // An empty folder keeps them in memory only. A damaged file is moved aside and logged.
    explicit DesktopNotifier(std::string dataDir);
    ~DesktopNotifier() override;
    void schedule(const NotificationRequest& request, std::int64_t now) override;
    void cancel(std::int32_t id) override;
    std::vector<PendingNotification> pending() const override;
    std::string filePath() const;

    // Shows every request due at `now` (earliest first) and removes it from the file; returns
    // how many were shown. Cheap when nothing is due.
    int deliverDue(std::int64_t now);
    // How a due request reaches the player; logLine() when unset.
    Show show;
    // The log line every shown request leaves, whoever shows it.
    static void logLine(const NotificationRequest& r);
    // Hands the request to the desktop's notification service (notify-send, as an argument
    // vector, never a shell), with the small icon from iconDir; only the log line when that
    // cannot be started.
    Show desktopShow(std::string iconDir);

private:
    void load();
    void save();
    void reap(bool block);
    std::string m_dir;
    std::map<std::int32_t, PendingNotification> m_pending;
    std::vector<pid_t> m_shows;  // notify-send children not yet collected
};

// The user's picture folder: $XDG_PICTURES_DIR, else ~/Pictures.
std::string defaultPicturesDir();

}  // namespace scrub
