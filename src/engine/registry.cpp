/*
 * Keeps one process-wide table from class name to class description, and answers lookups by name
 * for classes, fields, methods and enumeration members. Field and method lookups climb the base
 * chain, so a class need list only what it adds itself. The table holds plain pointers, so a
 * description must stay alive and in place while it is registered. The same descriptions are also
 * printed as a text reference.
 */
#include "engine/registry.hpp"

#include <algorithm>
#include <unordered_map>

#include "base/log.hpp"

namespace scrub {

const std::string* EnumInfo::nameOf(int v) const {
    for (auto& [n, val] : members)
        if (val == v) return &n;
    return nullptr;
}

// A pointer rather than a number, so that an unknown name (null) differs from a member whose value
// is 0.
const int* EnumInfo::valueOf(std::string_view name) const {
    for (auto& [n, val] : members)
        if (n == name) return &val;
    return nullptr;
}

// Compares addresses, not names, and a class counts as being itself.
bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->m_base)
        if (c == &other) return true;
    return false;
}

// The nearest class wins, so a field hides one of the same name in a base. The pointer goes into
// the fields vector and is invalid once that vector reallocates.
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

// objectHandler in ClassBuilder calls this in place of the handler, so the call is dropped after
// the log line.
void reportMissingObject(const Component& c, const std::string& method) {
    Log::error(c.classInfo().name() + "." + method + " on '" + c.gameObject().name() +
               "' needs an object and got none (or it was destroyed)");
}

namespace {
// A local static is built on first use, so classes can register during static initialisation in
// whatever order the source files run.
std::unordered_map<std::string, const ClassInfo*>& classes() {
    static std::unordered_map<std::string, const ClassInfo*> m;
    return m;
}
}  // namespace

// emplace leaves an existing entry alone, so the first class keeps the name. Only names are
// compared: adding the same description twice is refused too.
bool Registry::add(const ClassInfo& c) {
    auto [it, fresh] = classes().emplace(c.name(), &c);
    if (!fresh) {
        std::string line = "class '" + c.name() + "' is registered twice";
        Log::error(line);
        failures().push_back(std::move(line));
        return false;
    }
    return true;
}

// The address check keeps a refused duplicate from taking out the class that holds its name.
void Registry::remove(const ClassInfo& c) {
    auto it = classes().find(c.name());
    if (it != classes().end() && it->second == &c) classes().erase(it);
}

std::vector<std::string>& Registry::failures() {
    static std::vector<std::string> f;
    return f;
}

namespace {
// An enumeration T with members a and b reads "enum T (a | b)", and an array of it "list of enum T
// (a | b)". enumInfo and componentClass() are used unchecked, so they must be set for their kinds,
// as Scalar::describe does.
std::string kindText(const FieldInfo& f) {
    std::string k;
    switch (f.kind) {
        case FieldKind::Bool: k = "bool"; break;
        case FieldKind::Int: k = "int"; break;
        case FieldKind::Float: k = "number"; break;
        case FieldKind::Text: k = "text"; break;
        case FieldKind::Enum: {
            k = "enum " + f.enumInfo->typeName + " (";
            for (std::size_t i = 0; i < f.enumInfo->members.size(); ++i)
                k += (i ? " | " : "") + f.enumInfo->members[i].first;
            k += ")";
            break;
        }
        case FieldKind::Vec3: k = "vector"; break;
        case FieldKind::Color: k = "colour"; break;
        case FieldKind::Object: k = "object"; break;
        case FieldKind::Component: k = "component " + f.componentClass()->name(); break;
        case FieldKind::Picture: k = "picture"; break;
        case FieldKind::Clip: k = "clip"; break;
        case FieldKind::Events: k = "events"; break;
    }
    return f.array ? "list of " + k : k;
}

// Empty for None, so that reference() prints such a method as "name()"; argKindName gives the
// longer wording.
const char* paramText(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "number";
        case ArgKind::Text: return "text";
        case ArgKind::Object: return "object";
    }
    return "";
}
}  // namespace

// Lists only what each class declares itself; inherited fields and methods appear under the base,
// if that is registered.
std::string Registry::reference() {
    std::string out;
    for (const ClassInfo* c : all()) {
        out += c->name();
        if (c->base()) out += " : " + c->base()->name();
        if (c->abstract()) out += " (abstract)";
        out += "\n";
        for (const FieldInfo& f : c->fields) out += "  field " + f.name + " " + kindText(f) + "\n";
        for (const MethodInfo& m : c->methods) out += "  method " + m.name + "(" + paramText(m.param) + ")\n";
    }
    return out;
}

std::vector<const ClassInfo*> Registry::all() {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : classes()) out.push_back(c);
    // The hash map has no fixed order; sorting by the unique names makes the list the same on each
    // run.
    std::sort(out.begin(), out.end(), [](const ClassInfo* a, const ClassInfo* b) { return a->name() < b->name(); });
    return out;
}

const ClassInfo* Registry::find(std::string_view name) {
    auto it = classes().find(std::string(name));
    return it == classes().end() ? nullptr : it->second;
}

}  // namespace scrub
