#include "support/probe.hpp"

namespace scrub::test {
static void bindProbe(ClassBuilder<Probe>& b) {
    b.field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("numbers", &Probe::numbers)
        .field("onPing", &Probe::onPing)
        .field("picture", &Probe::picture)
        .method("Ping", &Probe::Ping)
        .method("Tick", &Probe::Tick)
        .method("Take", &Probe::Take)
        .method("Count", &Probe::Count);
}
static void bindEcho(ClassBuilder<Echo>& b) { b.method("Ping", &Echo::Ping); }
}  // namespace scrub::test
namespace scrub::test {
SCRUB_DEFINE_COMPONENT(Probe, Component, bindProbe)
SCRUB_DEFINE_COMPONENT(Echo, Component, bindEcho)
}
