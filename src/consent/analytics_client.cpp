#include "consent/analytics_client.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log.hpp"
#include "platform/world.hpp"

namespace scrub {

namespace {
void bindAnalyticsClient(ClassBuilder<AnalyticsClient>& b) {
    b.method("StartSession", &AnalyticsClient::StartSession)
        .method("StopSession", &AnalyticsClient::StopSession)
        .method("LogScreen", &AnalyticsClient::LogScreen);
}

std::int64_t wallClock() {
    World* w = World::currentOrNull();
    if (w && w->services.clock) return w->services.clock->now();
    return Clock().now();
}
}  // namespace

SCRUB_DEFINE_COMPONENT(AnalyticsClient, Component, bindAnalyticsClient)

std::string AnalyticsClient::filePath() {
    World* w = World::currentOrNull();
    if (!w || w->services.dataDir.empty()) return {};
    return (std::filesystem::path(w->services.dataDir) / kFileName).string();
}

namespace {
void append(const AnalyticsClient& client, nlohmann::json line) {
    if (!client.enabled()) return;
    const std::string path = AnalyticsClient::filePath();
    if (path.empty()) return;
    line["t"] = wallClock();
    std::ofstream out(path, std::ios::app);
    // Reports are fire-and-forget; a lost line must never stop the game.
    if (!(out << line.dump() << '\n')) Log::error("AnalyticsClient: cannot append to " + path);
}
}  // namespace

void AnalyticsClient::StartSession() { append(*this, {{"type", "session_start"}}); }

void AnalyticsClient::StopSession() { append(*this, {{"type", "session_stop"}}); }

void AnalyticsClient::LogScreen(const std::string& screenName) {
    append(*this, {{"type", "screen"}, {"name", screenName}});
}

void AnalyticsClient::LogEvent(const std::string& category, const std::string& action, const std::string& label,
                               std::int64_t value) {
    append(*this, {{"type", "event"}, {"category", category}, {"action", action}, {"label", label}, {"value", value}});
}

}  // namespace scrub
