#pragma once
#include <cstdint>
#include <string>

#include "consent/analytics_client.hpp"
#include "core/analytics_switch.hpp"
#include "engine/registry.hpp"

namespace scrub {

// The game's analytics wrapper: every screen and button reports through its two static calls,
// which send nothing until a wrapper has woken in the world, or while the wrapper is switched off.
class GoogleAnalytics final : public Component, public AnalyticsSwitch {
    SCRUB_COMPONENT(GoogleAnalytics)
public:
    // Consent switches the whole component: switched off, it records and sends nothing.
    void switchAnalytics(bool on) override { setEnabled(on); }
    // The client component on the same object; set in the scene.
    Ref<AnalyticsClient> GAComponent;

    // The world's client, taken from the first wrapper that woke. (Managers::analytics() is the
    // registered wrapper; when none is, the first live one is registered and kept alive.)
    static AnalyticsClient* googleAnalytics(World& w);

    static void LogScreenView(World& w, const std::string& screenName);
    static void LogEvent(World& w, const std::string& category, const std::string& action, const std::string& label,
                         std::int64_t value);

protected:
    // Registers the first wrapper; a later one destroys its own object.
    void Awake() override;
    // The first frame in which the wrapper is switched on: opens the session.
    void Start() override;
    void OnApplicationQuit() override;

private:
    static bool canSend(World& w);
};

}  // namespace scrub
