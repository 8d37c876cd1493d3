#include "platform/registry.hpp"

#include <unordered_map>

namespace scrub {

const std::string* EnumInfo::nameOf(int v) const {
    for (auto& [n, val] : members)
        if (val == v) return &n;
    return nullptr;
}

const int* EnumInfo::valueOf(std::string_view name) const {
    for (auto& [n, val] : members)
        if (n == name) return &val;
    return nullptr;
}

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

namespace {
std::unordered_map<std::string, const ClassInfo*>& classes() {
    static std::unordered_map<std::string, const ClassInfo*> m;
    return m;
}
}  // namespace

void Registry::add(const ClassInfo& c) { classes()[c.name()] = &c; }

const ClassInfo* Registry::find(std::string_view name) {
    auto it = classes().find(std::string(name));
    return it == classes().end() ? nullptr : it->second;
}

}  // namespace scrub
