#include "consent/analytics_client.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/files.hpp"
#include "base/log.hpp"
#include "engine/world.hpp"

namespace scrub {

namespace {
void bindAnalyticsClient(ClassBuilder<AnalyticsClient>& b) {
    b.method("StartSession", &AnalyticsClient::StartSession)
        .method("StopSession", &AnalyticsClient::StopSession)
        .method("LogScreen", &AnalyticsClient::LogScreen);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(AnalyticsClient, Component, bindAnalyticsClient)

std::string AnalyticsClient::filePath() const {
    const std::string& dir = world().services.dataDir;
    if (dir.empty()) return {};
    return (std::filesystem::path(dir) / kFileName).string();
}

void AnalyticsClient::append(nlohmann::json line) {
    if (!enabled()) return;
    const std::string path = filePath();
    if (path.empty()) return;
    // The world's data folder may differ from one report to the next in tests.
    if (!m_log || m_log->path() != path) m_log = std::make_unique<AppendLog>(path);
    line["t"] = world().services.wallClock();
    // Reports are fire-and-forget; a lost line must never stop the game (the log says why).
    m_log->append(jsonText(line));
}

void AnalyticsClient::StartSession() { append({{"type", "session_start"}}); }

void AnalyticsClient::StopSession() { append({{"type", "session_stop"}}); }

// The JSON library reads a list of pairs that start with a string as an object: LogScreen("Home")
// gives type "screen" and name "Home".
void AnalyticsClient::LogScreen(const std::string& screenName) { append({{"type", "screen"}, {"name", screenName}}); }

void AnalyticsClient::LogEvent(const std::string& category, const std::string& action, const std::string& label,
                               std::int64_t value) {
    append({{"type", "event"}, {"category", category}, {"action", action}, {"label", label}, {"value", value}});
}

}  // namespace scrub
