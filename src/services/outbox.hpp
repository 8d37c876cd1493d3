#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.hpp"
#include "services/services.hpp"

namespace scrub {

// A record of everything that left the game (links opened, shares, gallery saves, notifications
// scheduled or cancelled): one JSON line per request in <dataDir>/outbox.jsonl, and in memory for
// the run, so tests and scripts can check what went out.
class Outbox {
public:
    static constexpr const char* kFileName = "outbox.jsonl";
    // An empty folder keeps the records in memory only.
    explicit Outbox(std::string dataDir);

    // Adds "kind", game time "t" and wall time "wall" to the arguments and appends the line.
    void record(std::string_view kind, nlohmann::json args, double gameTime, std::int64_t wallTime);
    // This run's records, oldest first (the file keeps earlier runs too).
    const std::vector<nlohmann::json>& records() const { return m_records; }
    // The records of one kind.
    std::vector<nlohmann::json> of(std::string_view kind) const;
    std::string filePath() const;

private:
    std::string m_dir;
    std::unique_ptr<AppendLog> m_log;
    std::vector<nlohmann::json> m_records;
};

nlohmann::json toJson(const NotificationRequest& r);
// False with a reason when the object is not a notification request.
bool fromJson(const nlohmann::json& j, NotificationRequest& out, std::string& why);
const char* deliveryName(NotificationDelivery d);

}  // namespace scrub
