#pragma once
#include <string>
#include <vector>

#include "base/log.hpp"
#include "engine/physics.hpp"
#include "engine/registry.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"

namespace scrub::test {

// Records every call-back it gets, as "<object>.<event>", into one shared journal.
class Probe : public Component {
    SCRUB_COMPONENT(Probe)
public:
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    ObjRef other;
    Ref<Probe> peer;
    std::int32_t count = 0;
    float speed = 0;
    std::string label;
    std::vector<std::int32_t> numbers;
    EventList onPing;
    Picture picture;
    void Ping() { note("Ping"); }
    void Tick() { note("Tick"); }
    void Take(GameObject& o) { note("Take:" + o.name()); }
    void Count(std::int32_t n) { note("Count:" + std::to_string(n)); }
    void note(const std::string& what) { journal().push_back(gameObject().name() + "." + what); }

protected:
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void OnTriggerEnter(BoxCollider& o) override { note("Enter:" + o.gameObject().name()); }
    void OnTriggerStay(BoxCollider& o) override { note("Stay:" + o.gameObject().name()); }
    void OnDestroy() override { note("OnDestroy"); }
    void OnApplicationQuit() override { note("Quit"); }
};

// A second class offering Ping, to tell event targets apart by component.
class Echo : public Component {
    SCRUB_COMPONENT(Echo)
public:
    void Ping() { Probe::journal().push_back(gameObject().name() + ".Echo.Ping"); }
};

// A kind a template's root may leave open, and one kind of it, for includes that give their own.
class Fruit : public Component {
    SCRUB_COMPONENT(Fruit)
public:
    std::int32_t size = 0;
    std::string label;
    void Ping() { Probe::journal().push_back(gameObject().name() + "." + kind() + ".Ping"); }
    virtual std::string kind() const = 0;
};

class Apple final : public Fruit {
    SCRUB_COMPONENT(Apple)
public:
    std::string colour;
    std::string kind() const override { return "Apple"; }
};

inline void registerTestClasses() {
    Registry::add(Probe::staticClass());
    Registry::add(Echo::staticClass());
    Registry::add(Fruit::staticClass());
    Registry::add(Apple::staticClass());
}

// Journal entries that contain the text.
inline std::vector<std::string> only(const std::string& text) {
    std::vector<std::string> out;
    for (auto& e : Probe::journal())
        if (e.find(text) != std::string::npos) out.push_back(e);
    return out;
}

}  // namespace scrub::test
