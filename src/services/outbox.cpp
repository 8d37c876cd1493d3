/*
 * Keeps a log of outgoing requests as JSON objects, and converts notification requests to and from
 * JSON. Each record goes first to the append-only file, if there is a folder for it, and then into
 * a bounded list in memory that of() searches. toJson and fromJson use the same keys and the same
 * delivery names, so a change to one has to be made in the other.
 */
#include "services/outbox.hpp"

#include <cstdint>
#include <filesystem>
#include <limits>

#include "base/log.hpp"

namespace scrub {
namespace fs = std::filesystem;

namespace {
// A long session keeps at most this many records in memory; the file keeps them all.
constexpr std::size_t kMemoryRecords = 10000;
}  // namespace

Outbox::Outbox(std::string dataDir) : m_dir(std::move(dataDir)) {
    // With an empty folder m_log stays null, which record() takes as the sign to skip the file.
    if (!m_dir.empty()) m_log = std::make_unique<AppendLog>(filePath());
}

std::string Outbox::filePath() const { return m_dir.empty() ? std::string() : (fs::path(m_dir) / kFileName).string(); }

void Outbox::record(std::string_view kind, nlohmann::json args, double gameTime, std::int64_t wallTime) {
    nlohmann::json line = {{"kind", std::string(kind)}, {"t", gameTime}, {"wall", wallTime}};
    // Arguments are merged last, so one named "kind", "t" or "wall" replaces the value set above.
    // Anything but an object adds nothing.
    if (args.is_object())
        for (auto& [k, v] : args.items()) line[k] = v;
    if (m_log) m_log->append(jsonText(line));
    // Dropping the older half at once means the remaining records are shifted only once in 5000
    // additions, not on each one. At 10000 records the oldest 5000 go, and the new one makes 5001,
    // so of() may no longer find early records of a long run.
    if (m_records.size() >= kMemoryRecords) m_records.erase(m_records.begin(), m_records.begin() + kMemoryRecords / 2);
    m_records.push_back(std::move(line));
}

std::vector<nlohmann::json> Outbox::of(std::string_view kind) const {
    std::vector<nlohmann::json> out;
    for (auto& r : m_records)
        if (r.value("kind", "") == kind) out.push_back(r);
    return out;
}

const char* deliveryName(NotificationDelivery d) {
    switch (d) {
        case NotificationDelivery::Exact: return "exact";
        case NotificationDelivery::ExactAndIdle: return "exact_and_idle";
        default: return "inexact";
    }
}

nlohmann::json toJson(const NotificationRequest& r) {
    // The JSON library turns a braced list into an object when each element is a pair that starts
    // with a string, as here; the four plain numbers of the colour become an array.
    return {{"id", r.id},
            {"delay", r.delaySeconds},
            {"title", r.title},
            {"message", r.message},
            {"colour", {r.colour[0], r.colour[1], r.colour[2], r.colour[3]}},
            {"sound", r.sound},
            {"vibrate", r.vibrate},
            {"lights", r.lights},
            {"largeIcon", r.largeIcon},
            {"smallIcon", r.smallIcon},
            {"delivery", deliveryName(r.delivery)}};
}

namespace {
// A whole number that fits T: get<T>() alone would wrap a larger one into a valid-looking value.
template <class T>
T whole(const nlohmann::json& v, const char* what) {
    bool fits = v.is_number_integer();
    // is_number_integer() is also true for unsigned values, so these are tested first and compared
    // as unsigned; read as signed, 2^63 would turn negative. For a 32-bit T, 4294967297 is refused
    // here, where a bare conversion would give 1.
    if (fits && v.is_number_unsigned())
        fits = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    else if (fits)
        fits = v.get<std::int64_t>() >= std::numeric_limits<T>::min() &&
               v.get<std::int64_t>() <= std::numeric_limits<T>::max();
    if (!fits) throw std::runtime_error(std::string(what) + " is not a whole number in range: " + v.dump());
    return static_cast<T>(v.is_number_unsigned() ? static_cast<std::int64_t>(v.get<std::uint64_t>())
                                                 : v.get<std::int64_t>());
}
}  // namespace

bool fromJson(const nlohmann::json& j, NotificationRequest& out, std::string& why) {
    try {
        if (!j.is_object()) throw std::runtime_error("not an object");
        // Filled apart from out, so a failure halfway leaves the caller's request untouched. A
        // missing key or a wrong type throws from the library and ends in the same catch as the
        // checks here.
        NotificationRequest r;
        r.id = whole<std::int32_t>(j.at("id"), "id");
        r.delaySeconds = whole<std::int64_t>(j.at("delay"), "delay");
        r.title = j.at("title").get<std::string>();
        r.message = j.at("message").get<std::string>();
        const auto& c = j.at("colour");
        if (!c.is_array() || c.size() != 4) throw std::runtime_error("colour is not four bytes");
        for (int i = 0; i < 4; ++i) {
            int v = whole<std::int32_t>(c[i], "colour");
            // Checked before the narrowing below, which would turn 256 into 0.
            if (v < 0 || v > 255) throw std::runtime_error("colour is not four bytes");
            r.colour[i] = static_cast<std::uint8_t>(v);
        }
        r.sound = j.at("sound").get<bool>();
        r.vibrate = j.at("vibrate").get<bool>();
        r.lights = j.at("lights").get<bool>();
        r.largeIcon = j.at("largeIcon").get<std::string>();
        r.smallIcon = j.at("smallIcon").get<std::string>();
        std::string d = j.at("delivery").get<std::string>();
        if (d == "inexact") r.delivery = NotificationDelivery::Inexact;
        else if (d == "exact") r.delivery = NotificationDelivery::Exact;
        else if (d == "exact_and_idle") r.delivery = NotificationDelivery::ExactAndIdle;
        else throw std::runtime_error("unknown delivery '" + d + "'");
        out = std::move(r);
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

}  // namespace scrub
