#pragma once
#include <sys/types.h>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/world_services.hpp"

namespace scrub {

// Runs of the desktop opener (xdg-open), each on one argument as an argument vector, never
// through a shell; each told its outcome by its exit status when it has ended.
class OpenerRuns {
public:
    // Log lines start with the prefix ("OpenURL", "Share").
    explicit OpenerRuns(std::string logPrefix) : m_prefix(std::move(logPrefix)) {}
    // Waits for runs still going for a second at most (a failing opener ends at once, a working
    // one may wait for the program it started); those still running are told so, as opened.
    ~OpenerRuns();
    OpenerRuns(const OpenerRuns&) = delete;
    OpenerRuns& operator=(const OpenerRuns&) = delete;
    Handed start(const std::string& argument, const Outcome& done);
    // Tells the runs that have ended.
    void poll();
    // Waits for the runs still going, `most` at the longest, and tells those that ended.
    void wait(std::chrono::milliseconds most);
    std::size_t running() const { return m_running.size(); }

private:
    struct Run {
        std::string argument;
        Outcome done;
    };
    void ended(const Run& run, int status);
    std::string m_prefix;
    std::map<pid_t, Run> m_running;
};

// Links go to the desktop opener (xdg-open) as an argument vector, never through a shell.
class DesktopUrlOpener final : public UrlOpener {
public:
    Handed open(const std::string& url, const Outcome& later) override;
    void poll() override { m_runs.poll(); }
    OpenerRuns& runs() { return m_runs; }

private:
    OpenerRuns m_runs{"OpenURL"};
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
    Handed share(const ShareRequest& request, const Outcome& later) override;
    void poll() override { m_runs.poll(); }
    OpenerRuns& runs() { return m_runs; }

private:
    bool m_openPicture;
    OpenerRuns m_runs{"Share"};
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
