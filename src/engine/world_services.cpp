#include "engine/world_services.hpp"

#include <algorithm>
#include <filesystem>

#include "base/locale.hpp"
#include "base/log.hpp"
#include "engine/render.hpp"
#include "engine/world.hpp"
#include "services/outbox.hpp"
#include "services/prefs.hpp"

namespace scrub {
namespace {
Prefs& store() {
    World* w = World::currentOrNull();
    if (w && w->services.prefs) return *w->services.prefs;
    static Prefs memory("");
    return memory;
}

double gameTime() {
    World* w = World::currentOrNull();
    return w ? w->time() : 0.0;
}
}  // namespace

std::int64_t Services::wallClock() const { return clock ? clock->now() : systemNow(); }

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

bool Services::openUrl(const std::string& url) {
    Outcome record = recorder("url", {{"url", url}});
    if (!isOpenableUrl(url)) {
        Log::error("OpenURL: refusing link with an unexpected scheme: " + url);
        record(false, "the game opens only market:, mailto: and https: links");
        return false;
    }
    Log::info("OpenURL: " + url);
    Handed h{false, false, "there is no link opener"};
    if (urlOpener) h = urlOpener->open(url, record);
    else Log::error("OpenURL: there is no link opener for " + url);
    if (!h.later) record(h.ok, h.ok ? std::string() : h.reason);
    return h.ok || h.later;
}

bool Services::saveToGallery(const Image& picture, const std::string& album, const std::string& stem) {
    bool ok = false;
    std::string file;
    if (picture.empty()) Log::error("Gallery: nothing to save for " + album + "/" + stem);
    else if (gallery) ok = gallery->save(picture, album, stem, file);
    else Log::error("Gallery: there is no gallery to save " + album + "/" + stem + " in");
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
    std::error_code ec;
    if (!std::filesystem::is_regular_file(r.path, ec)) refuse("there is no file " + r.path);
    else if (r.authority.empty()) refuse("no authority is set for " + r.path);
    else if (!shareSheet) refuse("there is no share sheet for " + r.path);
    else h = shareSheet->share(r, record);
    if (!h.later) record(h.ok, h.ok ? std::string() : h.reason);
    return h.ok || h.later;
}

void Services::scheduleNotification(const NotificationRequest& r) {
    if (notifier) notifier->schedule(r, wallClock());
    else Log::error("Notifications: there is no notifier for " + std::to_string(r.id));
    if (outbox) outbox->record("notification", toJson(r), gameTime(), wallClock());
}

void Services::cancelNotification(std::int32_t id) {
    if (notifier) notifier->cancel(id);
    if (outbox) outbox->record("cancel_notification", {{"id", id}}, gameTime(), wallClock());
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

std::string Application::persistentDataPath() {
    World* w = World::currentOrNull();
    return w ? w->services.dataDir : std::string();
}

bool Application::OpenURL(const std::string& url) {
    World* w = World::currentOrNull();
    if (!w) {
        Log::error("OpenURL: no world to open " + url + " from");
        return false;
    }
    return w->services.openUrl(url);
}

}  // namespace scrub
