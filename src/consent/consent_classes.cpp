/*
 * Hands the class record of each consent and analytics component to the registry; a new component
 * in this folder needs its own line here too.
 */
#include "consent/consent_classes.hpp"

#include "consent/analytics_client.hpp"
#include "consent/gdpr_consent.hpp"
#include "consent/gdpr_consent_withdrawal.hpp"
#include "consent/google_analytics.hpp"
#include "engine/registry.hpp"

namespace scrub {
void registerConsentClasses() {
    Registry::add(AnalyticsClient::staticClass());
    Registry::add(GoogleAnalytics::staticClass());
    Registry::add(GDPRConsent::staticClass());
    Registry::add(GDPRConsentWithdrawal::staticClass());
}
}  // namespace scrub
