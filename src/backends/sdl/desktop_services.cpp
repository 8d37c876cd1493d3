/*
 * Carries out on a desktop what the game asks of the world outside: opening links, storing
 * pictures, sharing and notifying. Links and shared pictures go through OpenerRuns, which starts
 * xdg-open, keeps the child by its pid and tells the caller's outcome later, so poll() must keep
 * being called for outcomes to arrive while the game runs. The gallery writes a temporary file and
 * then claims a free name for it. The notifier loads its pending requests when built, saves them
 * on a change, and deliverDue takes out and shows those whose time has come.
 */
#include "backends/sdl/desktop_services.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>

#include <SDL.h>

#include "base/files.hpp"
#include "base/log.hpp"
#include "base/safe_input.hpp"
#include "engine/render.hpp"
#include "services/outbox.hpp"

extern char** environ;

namespace scrub {
namespace fs = std::filesystem;

OpenerRuns::~OpenerRuns() {
    // One second for all runs together, not for each. The outcome callbacks may be called from
    // here, so what they refer to must outlive this object.
    wait(std::chrono::seconds(1));
    for (auto& [pid, run] : m_running) {
        Log::info(m_prefix + ": the desktop opener was still running for " + run.argument + " when the game stopped");
        if (run.done) run.done(true, "xdg-open was still running when the game stopped");
    }
}

Handed OpenerRuns::start(const std::string& argument, const Outcome& done) {
    // Collects openers that ended since the last call, so finished children do not pile up between
    // polls.
    poll();
    const char* argv[] = {"xdg-open", argument.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, which is why strerror is
    // given rc below. On failure `done` is not kept: the caller learns of it from the returned
    // value alone.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::error(m_prefix + ": no desktop opener could be started for " + argument);
        return {false, false, std::string("xdg-open could not be started: ") + std::strerror(rc)};
    }
    // A pid works as the key because the system does not give it out again until waitpid has
    // collected the child.
    m_running[pid] = {argument, done};
    // Not a failure: the second value says that the outcome is still to come through `done`.
    return {false, true, ""};
}

void OpenerRuns::ended(const Run& run, int status) {
    // xdg-open's exit statuses, as its manual gives them.
    static const char* const kMeaning[] = {"", "its arguments were not understood",
                                           "the file it was given does not exist",
                                           "it found no program to open it with", "the program it chose failed"};
    // Stays empty for a clean exit, and that emptiness is what the log line and the callback both
    // take as success.
    std::string why;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        const int code = WEXITSTATUS(status);
        why = "xdg-open ended with status " + std::to_string(code);
        // Status 3 gives "xdg-open ended with status 3 (it found no program to open it with)"; a
        // status past the table, such as 126, is told by its number alone.
        if (code < int(std::size(kMeaning))) why += std::string(" (") + kMeaning[code] + ")";
    } else if (WIFSIGNALED(status)) {
        why = "xdg-open was ended by signal " + std::to_string(WTERMSIG(status));
    }
    if (!why.empty()) Log::error(m_prefix + ": the desktop opener failed for " + run.argument + ": " + why);
    if (run.done) run.done(why.empty(), why);
}

void OpenerRuns::poll() {
    for (auto it = m_running.begin(); it != m_running.end();) {
        int status = 0;
        // WNOHANG returns at once: 0 means still running, the pid means ended, and -1 means there
        // is no such child to collect.
        pid_t r = ::waitpid(it->first, &status, WNOHANG);
        if (r == 0) {
            ++it;
            continue;
        }
        // Taken out of the map before its outcome is told, so running() no longer counts it and it
        // is not told twice.
        Run run = std::move(it->second);
        it = m_running.erase(it);
        if (r == -1) {
            // Reaped elsewhere (a SIGCHLD handler of a library): the status is gone.
            if (run.done) run.done(true, "the opener's exit status could not be read");
            continue;
        }
        ended(run, status);
    }
}

void OpenerRuns::wait(std::chrono::milliseconds most) {
    const auto until = std::chrono::steady_clock::now() + most;
    // Polls about every 10 ms and at least once, even when `most` is zero. The steady clock keeps
    // a change of the wall clock from stretching or cutting the wait.
    for (poll(); !m_running.empty() && std::chrono::steady_clock::now() < until; poll()) ::usleep(10'000);
}

Handed DesktopUrlOpener::open(const std::string& url, const Outcome& later) {
    // A refused link starts no process, and `later` is never called for it.
    if (!isOpenableUrl(url)) {
        Log::error("OpenURL: refusing link with an unexpected scheme: " + url);
        return {false, false, "the game opens only market:, mailto: and https: links"};
    }
    return m_runs.start(url, later);
}

namespace {
// Bounds the search for a free name: the bare stem and " (2)" to " (1000)" make 1000 tries.
constexpr int kMaxSameName = 1000;

// One plain file or folder name: no separators, no dot names, no control characters.
bool plainName(const std::string& s) {
    // Refusing a leading dot also keeps pictures apart from the temporary names in save(), which
    // all begin with one.
    if (s.empty() || s == "." || s == ".." || s.front() == '.') return false;
    // Unsigned, because a signed char would make the bytes of UTF-8 letters negative and they
    // would be refused as control characters.
    for (unsigned char c : s)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}
}  // namespace

bool DesktopGallery::save(const Image& picture, const std::string& album, const std::string& stem, std::string& file) {
    if (!plainName(album) || !plainName(stem)) {
        Log::error("Gallery: '" + album + "/" + stem + "' is not a plain album and picture name");
        return false;
    }
    fs::path folder = fs::path(m_dir) / album;
    std::error_code ec;
    // The error is not looked at here: without the folder, savePng below fails and the save ends
    // there.
    fs::create_directories(folder, ec);
    // Written whole beside and linked in, so the gallery never shows half a picture. Whatever was
    // left under the temporary name (a link, a FIFO) goes first: the picture is never written through it.
    fs::path tmp = folder / ("." + stem + ".png.tmp");
    fs::remove(tmp, ec);
    std::string err;
    if (!savePng(picture, tmp.string(), &err)) {
        Log::error("Gallery: " + err);
        fs::remove(tmp, ec);
        return false;
    }
    // Every picture keeps its own file: a name already taken (two taps within one second) gets
    // " (2)", " (3)" and so on, as galleries name copies. A hard link claims a name only while it
    // is free, so no picture ever replaces another.
    for (int n = 1; n <= kMaxSameName; ++n) {
        fs::path final = folder / (n == 1 ? stem + ".png" : stem + " (" + std::to_string(n) + ").png");
        // For a moment both names lead to the same finished file; removing the temporary one
        // leaves the picture under its final name.
        if (::link(tmp.c_str(), final.c_str()) == 0) {
            fs::remove(tmp, ec);
        } else if (errno == EEXIST || fs::exists(final, ec)) {
            // The exists check matters where hard links are not supported: link then fails with
            // another error even for a taken name, and the rename below would replace that file.
            continue;
        } else if (fs::rename(tmp, final, ec); ec) {  // a file system without hard links
            Log::error("Gallery: cannot store " + final.string() + ": " + ec.message());
            fs::remove(tmp, ec);
            return false;
        }
        Log::info("Gallery: saved " + final.string());
        // Only the name, without the folder, so the caller can tell which number the picture got.
        file = final.filename().string();
        return true;
    }
    Log::error("Gallery: " + std::to_string(kMaxSameName) + " pictures are named " + stem + " already; not saved");
    fs::remove(tmp, ec);
    return false;
}

Handed DesktopShareSheet::share(const ShareRequest& r, const Outcome& later) {
    m_runs.poll();
    std::error_code ec;
    if (!fs::is_regular_file(r.path, ec)) {
        Log::error("Share: there is no file " + r.path);
        return {false, false, "there is no file " + r.path};
    }
    // The authority is required and logged, but plays no part in opening the picture.
    if (r.authority.empty()) {
        Log::error("Share: no authority is set for " + r.path);
        return {false, false, "no authority is set for " + r.path};
    }
    // An absolute path, so the opener can never read the argument as an option.
    std::string path = fs::absolute(r.path, ec).string();
    if (ec || path.empty() || path.front() != '/') {
        Log::error("Share: cannot name " + r.path + " for the desktop opener");
        return {false, false, "the file cannot be named for the desktop opener"};
    }
    std::string oneLine;
    // A line break becomes a backslash and an n, so the whole message stays on one log line.
    for (char c : r.message) oneLine += c == '\n' ? std::string("\\n") : std::string(1, c);
    Log::info("Share: would share " + path + " with subject \"" + r.subject + "\" and message \"" + oneLine +
              "\" for " + r.authority);
    // With opening turned off the share counts as done at once, after the same checks and log line
    // as a real one.
    if (!m_openPicture) return {true, false, ""};
    // The clipboard needs SDL's video part running. A failure here is only a warning, and the
    // picture is still opened.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(r.message.c_str()) != 0)
        Log::warning(std::string("Share: the message could not be put on the clipboard: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
    // A page has no desktop opener; the message is on the clipboard and the line above says the rest.
    (void)later;
    return {true, false, ""};
#else
    return m_runs.start(path, later);
#endif
}

DesktopNotifier::DesktopNotifier(std::string dataDir) : m_dir(std::move(dataDir)) { load(); }

namespace {
// The pending requests of a notifications file's text; throws where the text is no list of them.
std::map<std::int32_t, PendingNotification> storedRequests(const std::string& text) {
    std::string where;
    // Checked on the raw text, before the parser builds a tree from it.
    if (!checkJsonDepth(text, kMaxJsonDepth, where)) throw std::runtime_error(where);
    auto j = nlohmann::json::parse(text);
    if (!j.is_array()) throw std::runtime_error("the top level is not a list");
    // Filled apart from m_pending, so a throw halfway through the list leaves the notifier's own
    // map as it was.
    std::map<std::int32_t, PendingNotification> read;
    for (auto& e : j) {
        PendingNotification p;
        std::string why;
        if (!fromJson(e, p.request, why)) throw std::runtime_error(why);
        // at() throws when "due" is missing, which refuses the whole text just like the explicit
        // throws.
        const auto& due = e.at("due");
        // The parser keeps non-negative whole numbers as unsigned, so one above INT64_MAX must be
        // refused before the conversion, which would turn it negative and make the request due at
        // once. A fraction, or even 5.0, is not an integer here.
        if (!due.is_number_integer() || (due.is_number_unsigned() && due.get<std::uint64_t>() > std::uint64_t(INT64_MAX)))
            throw std::runtime_error("due is not a whole number of seconds");
        p.due = due.get<std::int64_t>();
        // If an id appears twice, the later entry wins, as it does in schedule().
        read[p.request.id] = std::move(p);
    }
    return read;
}
}  // namespace

// Collects only the children that have ended; a notify-send still running does not hold up the
// exit.
DesktopNotifier::~DesktopNotifier() { reap(false); }

std::string DesktopNotifier::filePath() const {
    return m_dir.empty() ? std::string() : (fs::path(m_dir) / kFileName).string();
}

void DesktopNotifier::load() {
    std::string path = filePath();
    if (path.empty()) return;
    readKeptFile("Notifications", path, kMaxDataFileBytes, 5, "starting with none pending",
                 [this](const std::string& text) { m_pending = storedRequests(text); });
}

// Writes the whole list each time. A failed write is only logged, and as the map in memory stays
// complete, the next successful save catches up.
void DesktopNotifier::save() {
    if (m_dir.empty()) return;
    nlohmann::json j = nlohmann::json::array();
    for (auto& [id, p] : m_pending) {
        auto e = toJson(p.request);
        e["due"] = p.due;
        j.push_back(std::move(e));
    }
    std::string err;
    std::error_code ec;
    fs::create_directories(fs::path(filePath()).parent_path(), ec);
    if (!writeFileAtomically(filePath(), jsonText(j, 1), err)) Log::error("Notifications: " + err);
}

void DesktopNotifier::schedule(const NotificationRequest& request, std::int64_t now) {
    // The due time is stored as a point in time, so the delay goes on counting while the game is
    // closed. A request with an id already pending replaces it.
    m_pending[request.id] = {request, now + request.delaySeconds};
    save();
}

void DesktopNotifier::cancel(std::int32_t id) {
    // An unknown id changes nothing, so the file is not rewritten.
    if (m_pending.erase(id)) save();
}

std::vector<PendingNotification> DesktopNotifier::pending() const {
    std::vector<PendingNotification> out;
    for (auto& [id, p] : m_pending) out.push_back(p);
    return out;
}

int DesktopNotifier::deliverDue(std::int64_t now) {
    reap(false);
    // Copies, since the originals are erased before showing; `show` may therefore schedule or
    // cancel requests without disturbing the loop below.
    std::vector<PendingNotification> due;
    for (auto& [id, p] : m_pending)
        if (p.due <= now) due.push_back(p);
    if (due.empty()) return 0;
    // The map yields requests by id, and the stable sort keeps that order for equal times: ids 2
    // and 7 due at 300 and id 1 due at 400 are shown as 2, 7, 1.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    // Forgotten before it is shown, so a show that fails or a crash never shows it twice.
    for (auto& p : due) m_pending.erase(p.request.id);
    save();
    for (auto& p : due) {
        if (show) show(p.request);
        else logLine(p.request);
    }
    return int(due.size());
}

void DesktopNotifier::logLine(const NotificationRequest& r) {
    Log::info("Notification " + std::to_string(r.id) + " shown: \"" + r.title + "\" - \"" + r.message + "\"");
}

DesktopNotifier::Show DesktopNotifier::desktopShow(std::string iconDir) {
    // The returned function holds `this` to record the child's pid, so it must not be called after
    // the notifier is gone.
    return [this, iconDir = std::move(iconDir)](const NotificationRequest& r) {
        logLine(r);
        std::string icon = "--icon=" + (fs::path(iconDir) / (r.smallIcon + ".svg")).string();
        std::string urgency = "--urgency=normal";
        // The "--" ends the options, so a title starting with a dash is still shown as text. The
        // pointers lead into `icon`, `urgency` and the request, which all last until the spawn has
        // returned.
        const char* argv[] = {"notify-send", "--app-name=Scrubtopia2", icon.c_str(),      urgency.c_str(),
                              "--",          r.title.c_str(),          r.message.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "notify-send", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            Log::info("Notifications: the desktop has no notify-send; the log line stands for it");
            return;
        }
        // Kept so that reap can collect the child; otherwise it would stay as a zombie until the
        // game ends.
        m_shows.push_back(pid);
    };
}

void DesktopNotifier::reap(bool block) {
    std::erase_if(m_shows, [block](pid_t pid) {
        int status = 0;
        // Drops a pid once it is collected, and also on -1, when there is no child left to wait
        // for; only 0, still running, keeps it.
        return ::waitpid(pid, &status, block ? 0 : WNOHANG) != 0;
    });
}

std::string defaultPicturesDir() {
    // A variable that is set but empty counts as unset. With neither one usable, the result is a
    // folder relative to the working directory.
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x) return x;
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / "Pictures").string();
    return "Pictures";
}

}  // namespace scrub
