/*
 * Makes the adapter base usable from scene files under the names bound here. The operations are
 * bound as pointers to virtual members, so a call by name runs the actual adapter's override.
 */
#include "ads/basic_ad_network.hpp"

namespace scrub {

namespace {
void bindBasicAdNetwork(ClassBuilder<BasicAdNetwork>& b) {
    b.property("showAdAt", &BasicAdNetwork::setShowAdAt)
        .property("adCategory", &BasicAdNetwork::setAdCategory)
        .property("adType", &BasicAdNetwork::setAdType)
        .property("adPriority", &BasicAdNetwork::setAdPriority);
    b.method("InitNetwork", &BasicAdNetwork::InitNetwork)
        .method("ShowAd", &BasicAdNetwork::ShowAd)
        .method("HideAd", &BasicAdNetwork::HideAd);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(BasicAdNetwork, Component, bindBasicAdNetwork)

}  // namespace scrub
