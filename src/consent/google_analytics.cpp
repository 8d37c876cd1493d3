#include "consent/google_analytics.hpp"

#include "engine/world.hpp"

namespace scrub {

namespace {
void bindGoogleAnalytics(ClassBuilder<GoogleAnalytics>& b) { b.field("GAComponent", &GoogleAnalytics::GAComponent); }

// Ids are never reused across worlds, so both read null again in a fresh world.
Ref<AnalyticsClient>& sharedClient() {
    static Ref<AnalyticsClient> r;
    return r;
}
Ref<GoogleAnalytics>& registered() {
    static Ref<GoogleAnalytics> r;
    return r;
}
}  // namespace

SCRUB_DEFINE_COMPONENT(GoogleAnalytics, Component, bindGoogleAnalytics)

AnalyticsClient* GoogleAnalytics::googleAnalytics() { return sharedClient().get(); }

GoogleAnalytics* GoogleAnalytics::instance() {
    if (GoogleAnalytics* g = registered().get()) return g;
    World* w = World::currentOrNull();
    GoogleAnalytics* found = w ? w->FindObjectOfType<GoogleAnalytics>() : nullptr;
    if (found) {
        registered() = found;
        found->gameObject().DontDestroyOnLoad();
    }
    return found;
}

void GoogleAnalytics::Awake() {
    GoogleAnalytics* current = registered().get();
    if (!current) {
        registered() = this;
        gameObject().DontDestroyOnLoad();
        sharedClient() = GAComponent;
    } else if (current != this) {
        world().Destroy(&gameObject());
    }
}

void GoogleAnalytics::Start() {
    if (AnalyticsClient* c = googleAnalytics()) c->StartSession();
}

void GoogleAnalytics::OnApplicationQuit() {
    if (AnalyticsClient* c = googleAnalytics()) c->StopSession();
}

bool GoogleAnalytics::canSend() {
    GoogleAnalytics* wrapper = registered().get();
    return googleAnalytics() && wrapper && wrapper->enabled();
}

void GoogleAnalytics::LogScreenView(const std::string& screenName) {
    if (canSend()) googleAnalytics()->LogScreen(screenName);
}

void GoogleAnalytics::LogEvent(const std::string& category, const std::string& action, const std::string& label,
                               std::int64_t value) {
    if (canSend()) googleAnalytics()->LogEvent(category, action, label, value);
}

}  // namespace scrub
