/*
 * Gives the test components' fields and methods the string names they are bound under. Each bind
 * function fills a ClassBuilder, and the macro lines at the end pair it with its class and base;
 * registerTestClasses then adds the classes to the Registry before the tests run.
 */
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
static void bindFruit(ClassBuilder<Fruit>& b) {
    b.field("size", &Fruit::size).field("label", &Fruit::label).method("Ping", &Fruit::Ping);
}
// Binds only what Apple adds; size, label and Ping are bound by bindFruit, for the base named
// below.
static void bindApple(ClassBuilder<Apple>& b) { b.field("colour", &Apple::colour); }
}  // namespace scrub::test
namespace scrub::test {
SCRUB_DEFINE_COMPONENT(Probe, Component, bindProbe)
SCRUB_DEFINE_COMPONENT(Echo, Component, bindEcho)
SCRUB_DEFINE_COMPONENT(Fruit, Component, bindFruit)
SCRUB_DEFINE_COMPONENT(Apple, Fruit, bindApple)
}  // namespace scrub::test
