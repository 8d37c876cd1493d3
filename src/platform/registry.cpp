/*
 * Looks up run-time descriptions of enumerations and component classes by name and keeps the
 * process-wide table of registered classes. Field and method lookups walk from a class to its
 * bases, so a derived class hides an inherited member of the same name. The table stores bare
 * pointers, so a ClassInfo has to live until it is removed.
 */
#include "platform/registry.hpp"

#include <algorithm>
#include <unordered_map>

#include "platform/log.hpp"

namespace scrub {

const std::string* EnumInfo::nameOf(int v) const {
    for (auto& [n, val] : members)
        if (val == v) return &n;
    return nullptr;
}

// Returns a pointer so that an unknown name (null) differs from a member whose value is 0.
const int* EnumInfo::valueOf(std::string_view name) const {
    for (auto& [n, val] : members)
        if (n == name) return &val;
    return nullptr;
}

// Compares addresses, not names; a class counts as its own kind.
bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->m_base)
        if (c == &other) return true;
    return false;
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->m_base)
        for (auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::method(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->m_base)
        for (auto& m : c->methods)
            if (m.name == n) return &m;
    return nullptr;
}

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "a boolean";
        case ArgKind::Int: return "a 32-bit integer";
        case ArgKind::Float: return "a number";
        case ArgKind::Text: return "a text";
        case ArgKind::Object: return "an object ({\"object\": path})";
    }
    return "a value";
}

void reportMissingObject(const Component& c, const std::string& method) {
    Log::error(c.classInfo().name() + "." + method + " on '" + c.gameObject().name() +
               "' needs an object and got none (or it was destroyed)");
}

namespace {
std::unordered_map<std::string, const ClassInfo*>& classes() {
    // Built on first use, so static initialisers in other files can register classes whatever
    // order they run in.
    static std::unordered_map<std::string, const ClassInfo*> m;
    return m;
}
}  // namespace

bool Registry::add(const ClassInfo& c) {
    auto [it, fresh] = classes().emplace(c.name(), &c);
    // emplace leaves the existing entry alone: the first class keeps the name, and the message
    // also stays in failures().
    if (!fresh) {
        std::string line = "class '" + c.name() + "' is registered twice";
        Log::error(line);
        failures().push_back(std::move(line));
        return false;
    }
    return true;
}

void Registry::remove(const ClassInfo& c) {
    auto it = classes().find(c.name());
    // The address check keeps a rejected duplicate from removing the class that holds the name.
    if (it != classes().end() && it->second == &c) classes().erase(it);
}

std::vector<std::string>& Registry::failures() {
    static std::vector<std::string> f;
    return f;
}

std::vector<const ClassInfo*> Registry::all() {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : classes()) out.push_back(c);
    // A hash map has no dependable order, so the list is sorted by name.
    std::sort(out.begin(), out.end(), [](const ClassInfo* a, const ClassInfo* b) { return a->name() < b->name(); });
    return out;
}

const ClassInfo* Registry::find(std::string_view name) {
    auto it = classes().find(std::string(name));
    return it == classes().end() ? nullptr : it->second;
}

}  // namespace scrub
