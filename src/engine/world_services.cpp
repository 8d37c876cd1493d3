/*
 * Passes links, gallery pictures, shares and notifications to whichever service is present and
 * notes them in the outbox if there is one. Links and shares may finish later, so they carry a
 * callback from recorder() that takes the result; gallery saves and notifications are recorded
 * before their call returns. The preference calls all go through PlayerPrefs::store(), which logs
 * when there is nowhere to read or write. Application forwards its calls to its world.
 */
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
// Zero while no world has set itself as the owner, so outbox lines can still be written.
double Services::gameTime() const { return m_world ? m_world->time() : 0.0; }

std::int64_t Services::wallClock() const { return clock ? clock->now() : systemNow(); }

// The game and wall time are taken here, when the request is made, so a link whose opener ends a
// minute later is still recorded at the moment it was asked for. The callback holds copies of the
// kind and arguments but a plain pointer to the outbox, which must therefore outlive a request
// still under way.
Outcome Services::recorder(std::string kind, nlohmann::json args) const {
    return [box = outbox, kind = std::move(kind), args = std::move(args), t = gameTime(), wall = wallClock()](
               bool ok, const std::string& reason) {
        if (!box) return;
        // A copy, since the captured arguments are const inside the callback; each call starts
        // from the bare request.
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
    // This outcome stands if there is no opener; otherwise the opener's answer replaces it.
    Handed h{false, false, "there is no link opener"};
    if (urlOpener) h = urlOpener->open(url, record);
    else Log::error("OpenURL: there is no link opener for " + url);
    // With later set, the opener still holds the callback and reports through it, so recording
    // here as well would give one request two lines. A request that has succeeded passes an empty
    // reason, which keeps "reason" out of the line.
    if (!h.later) record(h.ok, h.ok ? std::string() : h.reason);
    return h.ok || h.later;
}

bool Services::saveToGallery(const Image& picture, const std::string& album, const std::string& stem) {
    bool ok = false;
    std::string file;
    if (picture.empty()) Log::error("Gallery: nothing to save for " + album + "/" + stem);
    else if (gallery) ok = gallery->save(picture, album, stem, file);
    else Log::error("Gallery: there is no gallery to save " + album + "/" + stem + " in");
    // A failed save may have filled in a name already; clearing it keeps the outbox from naming a
    // file that was not kept.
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
    // The events come after the outbox line and are not raised for a failed save, which still gets
    // its line with ok false.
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
    // Sets just the reason; ok and later keep their defaults, and the common ending below records
    // the refusal.
    auto refuse = [&h](std::string why) {
        Log::error("Share: " + why);
        h.reason = std::move(why);
    };
    std::error_code ec;
    // The error code overload reports a bad path as false instead of throwing. A directory is
    // refused here too, since it is not a regular file.
    if (!std::filesystem::is_regular_file(r.path, ec)) refuse("there is no file " + r.path);
    else if (r.authority.empty()) refuse("no authority is set for " + r.path);
    else if (!shareSheet) refuse("there is no share sheet for " + r.path);
    else h = shareSheet->share(r, record);
    if (!h.later) record(h.ok, h.ok ? std::string() : h.reason);
    return h.ok || h.later;
}

// The outbox line holds the request as it was made, not a result, so it is written even when there
// is no notifier.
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

// Looked up anew on each call, so a store attached to the world later is picked up. Without a
// world, writing "level" logs "PlayerPrefs: no world; writing 'level' is lost"; an empty key, as
// Save() passes, leaves the quoted part out.
Prefs* PlayerPrefs::store(std::string_view what, std::string_view key) const {
    if (m_world && m_world->services.prefs) return m_world->services.prefs;
    Log::error(std::string("PlayerPrefs: ") + (m_world ? "the world has no preference store" : "no world") + "; " +
               std::string(what) + (key.empty() ? std::string() : " '" + std::string(key) + "'") + " is lost");
    return nullptr;
}

int PlayerPrefs::GetInt(std::string_view key, int def) const {
    Prefs* p = store("reading", key);
    return p ? p->GetInt(key, def) : def;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) const {
    Prefs* p = store("reading", key);
    return p ? p->GetString(key, def) : std::string(def);
}
bool PlayerPrefs::HasKey(std::string_view key) const {
    Prefs* p = store("looking up", key);
    return p && p->HasKey(key);
}
void PlayerPrefs::SetInt(std::string_view key, int v) const {
    if (Prefs* p = store("writing", key)) p->SetInt(key, v);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view v) const {
    if (Prefs* p = store("writing", key)) p->SetString(key, v);
}
void PlayerPrefs::DeleteKey(std::string_view key) const {
    if (Prefs* p = store("deleting", key)) p->DeleteKey(key);
}
void PlayerPrefs::Save() const {
    if (Prefs* p = store("saving", "")) p->Save();
}

void Application::Quit() const { m_world.Quit(); }

std::string Application::persistentDataPath() const { return m_world.services.dataDir; }

bool Application::OpenURL(const std::string& url) const { return m_world.services.openUrl(url); }

}  // namespace scrub
