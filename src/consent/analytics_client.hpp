#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "base/files.hpp"
#include "core/analytics_switch.hpp"
#include "engine/registry.hpp"

namespace scrub {

// Stand-in for the analytics service client: appends one JSON line per report to
// <data folder>/analytics.jsonl and sends nothing anywhere. While the component is switched off
// it records nothing; without a data folder it writes nothing.
class AnalyticsClient final : public Component, public AnalyticsSwitch {
    SCRUB_COMPONENT(AnalyticsClient)
public:
    // Consent switches the whole component: switched off, it records and sends nothing.
    void switchAnalytics(bool on) override { setEnabled(on); }
    static constexpr const char* kFileName = "analytics.jsonl";

    void StartSession();
    void StopSession();
    void LogScreen(const std::string& screenName);
    void LogEvent(const std::string& category, const std::string& action, const std::string& label, std::int64_t value);

    // Empty when the world has no data folder.
    std::string filePath() const;

private:
    void append(nlohmann::json line);
    std::unique_ptr<AppendLog> m_log;
};

}  // namespace scrub
