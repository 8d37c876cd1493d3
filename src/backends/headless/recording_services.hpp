#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/world_services.hpp"

namespace scrub {

// Services that keep what they were handed instead of reaching outside; for headless runs and
// tests. `result` is what each reports back, so a test can play a failing service.

class RecordingUrlOpener final : public UrlOpener {
public:
    Handed open(const std::string& url, const Outcome& later) override;
    std::vector<std::string> opened;
    bool result = true;
};

class RecordingGallery final : public Gallery {
public:
    struct Saved {
        std::string album, stem;
        int width = 0, height = 0;
    };
    bool save(const Image& picture, const std::string& album, const std::string& stem, std::string& file) override;
    std::vector<Saved> saved;
    bool result = true;
};

class RecordingShareSheet final : public ShareSheet {
public:
    Handed share(const ShareRequest& request, const Outcome& later) override;
    std::vector<ShareRequest> shared;
    bool result = true;
};

class RecordingNotifier final : public Notifier {
public:
    void schedule(const NotificationRequest& request, std::int64_t now) override;
    void cancel(std::int32_t id) override;
    std::vector<PendingNotification> pending() const override;

private:
    std::map<std::int32_t, PendingNotification> m_pending;
};

}  // namespace scrub
