/*
 * Answers at once from `result`, so a test chooses success or failure beforehand and the outcome
 * callbacks are never called.
 */
#include "backends/headless/recording_services.hpp"

#include "engine/render.hpp"

namespace scrub {

Handed RecordingUrlOpener::open(const std::string& url, const Outcome&) {
    opened.push_back(url);
    return {result, false, result ? "" : "the opener said no"};
}

bool RecordingGallery::save(const Image& picture, const std::string& album, const std::string& stem, std::string& file) {
    saved.push_back({album, stem, picture.width, picture.height});
    // Named even when the save is told to fail, and a repeated stem gets the same name again.
    file = stem + ".png";
    return result;
}

Handed RecordingShareSheet::share(const ShareRequest& request, const Outcome&) {
    shared.push_back(request);
    return {result, false, result ? "" : "the share sheet said no"};
}

void RecordingNotifier::schedule(const NotificationRequest& request, std::int64_t now) {
    // A second request with the same id replaces the first. At 1000, a delay of 60 is due at 1060.
    m_pending[request.id] = {request, now + request.delaySeconds};
}

void RecordingNotifier::cancel(std::int32_t id) { m_pending.erase(id); }

std::vector<PendingNotification> RecordingNotifier::pending() const {
    std::vector<PendingNotification> out;
    for (auto& [id, p] : m_pending) out.push_back(p);
    return out;
}

}  // namespace scrub
