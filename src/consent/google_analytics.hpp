#pragma once
#include <cstdint>
#include <string>

#include "consent/analytics_client.hpp"
#include "core/analytics_switch.hpp"
#include "engine/registry.hpp"

namespace scrub {

// The game's analytics wrapper: every screen and button reports through its two static calls,
// which send nothing until a wrapper has woken, or while the wrapper is switched off.
class GoogleAnalytics final : public Component, public AnalyticsSwitch {
    SCRUB_COMPONENT(GoogleAnalytics)
public:
    // Consent switches the whole component: switched off, it records and sends nothing.
    void switchAnalytics(bool on) override { setEnabled(on); }
    // The client component on the same object; set in the scene.
    Ref<AnalyticsClient> GAComponent;

    // The shared client, taken from the first wrapper that woke.
    static AnalyticsClient* googleAnalytics();
    // The registered wrapper; when none is, the first live one is registered and kept alive.
    static GoogleAnalytics* instance();

    static void LogScreenView(const std::string& screenName);
    static void LogEvent(const std::string& category, const std::string& action, const std::string& label,
                         std::int64_t value);

protected:
    // Registers the first wrapper; a later one destroys its own object.
    void Awake() override;
    // The first frame in which the wrapper is switched on: opens the session.
    void Start() override;
    void OnApplicationQuit() override;

private:
    static bool canSend();
};

}  // namespace scrub
