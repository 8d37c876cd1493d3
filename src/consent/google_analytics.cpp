/*
 * Routes the game's reports to one analytics client per world. Awake() puts the first wrapper and
 * its client into the world's slots, and the static calls find both there, so callers need no
 * wrapper pointer.
 */
#include "consent/google_analytics.hpp"

#include "core/managers.hpp"
#include "engine/world.hpp"

namespace scrub {

namespace {
void bindGoogleAnalytics(ClassBuilder<GoogleAnalytics>& b) { b.field("GAComponent", &GoogleAnalytics::GAComponent); }
}  // namespace

SCRUB_DEFINE_COMPONENT(GoogleAnalytics, Component, bindGoogleAnalytics)

AnalyticsClient* GoogleAnalytics::googleAnalytics(World& w) { return w.slotted<AnalyticsClient>(); }

GoogleAnalytics* Managers::analytics() const {
    if (GoogleAnalytics* g = m_world.slotted<GoogleAnalytics>()) return g;
    GoogleAnalytics* found = m_world.FindObjectOfType<GoogleAnalytics>();
    if (found) {
        m_world.fillSlot(found);
        found->gameObject().DontDestroyOnLoad();
    }
    return found;
}

void GoogleAnalytics::Awake() {
    GoogleAnalytics* current = world().slotted<GoogleAnalytics>();
    if (!current) {
        world().fillSlot(this);
        gameObject().DontDestroyOnLoad();
        world().fillSlot(GAComponent.get());
    } else if (current != this) {
        // Destroys the whole object, so a duplicate's client on the same object goes with it.
        world().Destroy(&gameObject());
    }
}

// Session start and stop skip canSend(): the client's own enabled check in append() decides
// whether they are recorded.
void GoogleAnalytics::Start() {
    if (AnalyticsClient* c = googleAnalytics(world())) c->StartSession();
}

void GoogleAnalytics::OnApplicationQuit() {
    if (AnalyticsClient* c = googleAnalytics(world())) c->StopSession();
}

// Needs a slotted client and a switched-on wrapper. The client's own switch is not tested here,
// since append() drops the line when it is off.
bool GoogleAnalytics::canSend(World& w) {
    GoogleAnalytics* wrapper = w.slotted<GoogleAnalytics>();
    return googleAnalytics(w) && wrapper && wrapper->enabled();
}

void GoogleAnalytics::LogScreenView(World& w, const std::string& screenName) {
    if (canSend(w)) googleAnalytics(w)->LogScreen(screenName);
}

void GoogleAnalytics::LogEvent(World& w, const std::string& category, const std::string& action,
                               const std::string& label, std::int64_t value) {
    if (canSend(w)) googleAnalytics(w)->LogEvent(category, action, label, value);
}

}  // namespace scrub
