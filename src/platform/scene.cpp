/*
 * Turns JSON scene and template texts into checked descriptions, and those into live objects in a
 * World. Parser fills a flat list of ObjectDesc in which parents are indices; relative paths then
 * become indices too, and references are checked against the components they point at. References
 * to templates, and absolute paths in templates, wait in m_deferred for checkDeferred(). A scene
 * is built after these checks, in two passes, with its objects inactive until their fields are
 * set. Parse errors travel as LoadError and end in m_error through fail().
 */
#include "platform/scene.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log.hpp"
#include "platform/safe_input.hpp"
#include "platform/world.hpp"

namespace scrub {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Measured on m_including, the chain of templates being loaded at the moment. The outermost one
// counts too: with 16 names on the chain, a seventeenth is refused.
constexpr std::size_t kMaxIncludeDepth = 16;

// Thrown while parsing and resolving, and turned into a false return by loadTemplateText and
// loadSceneText. The line is the complete message, so an error from an inner template passes
// through the outer ones unchanged.
struct LoadError {
    std::string line;
};

// Shortens a value for messages: a dump of 41 bytes or more becomes its first 37 and three dots,
// 40 in all.
std::string shown(const json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

bool readFile(const std::string& path, std::string& out) {
    std::string why;
    return readRegularFile(path, kMaxDataFileBytes, out, why) == ReadStatus::Ok;
}

// Before parsing: the parsers below recurse once per level.
bool tooDeep(const std::string& text, const std::string& fileLabel, std::string& error) {
    std::string where;
    if (checkJsonDepth(text, kMaxJsonDepth, where)) return false;
    error = fileLabel + ": " + where;
    return true;
}

float num(const json& j) { return j.get<float>(); }

// A list of two numbers takes z from def: [5, 6] with def {1, 1, 1} gives {5, 6, 1}. A single
// number is used for both x and y. For any other shape the result is false and v is untouched.
bool parseVec3(const json& j, Vec3& v, Vec3 def) {
    if (j.is_number()) {
        v = def;
        v.z = def.z;
        v = {num(j), num(j), def.z};
        return true;
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    v = {num(j[0]), num(j[1]), j.size() == 3 ? num(j[2]) : def.z};
    return true;
}

// Takes "#rrggbb", "#rrggbbaa" or a list of three or four numbers. Hex pairs are scaled to 0..1,
// so "80" becomes 128 / 255, about 0.502; list numbers are stored as written. On failure c may
// already hold some channels, so the caller must discard it.
bool parseColor(const json& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        auto hex = [&](int at, float& out) {
            unsigned v = 0;
            for (int k = 0; k < 2; ++k) {
                char ch = s[at + k];
                // Makes room for the next digit: "1f" gives 1 first, then 16 | 15 = 31.
                v <<= 4;
                if (ch >= '0' && ch <= '9') v |= unsigned(ch - '0');
                else if (ch >= 'a' && ch <= 'f') v |= unsigned(ch - 'a' + 10);
                else if (ch >= 'A' && ch <= 'F') v |= unsigned(ch - 'A' + 10);
                else return false;
            }
            out = v / 255.f;
            return true;
        };
        // With only six digits, alpha keeps the default of Color.
        c = {};
        return hex(1, c.r) && hex(3, c.g) && hex(5, c.b) && (s.size() == 7 || hex(7, c.a));
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    c = {num(j[0]), num(j[1]), num(j[2]), j.size() == 4 ? num(j[3]) : 1.f};
    return true;
}

const char* kindName(FieldKind k) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added.
    switch (k) {
        case FieldKind::Bool: return "a boolean";
        case FieldKind::Int: return "a 32-bit integer";
        case FieldKind::Float: return "a number";
        case FieldKind::Text: return "a text";
        case FieldKind::Enum: return "an enumeration member";
        case FieldKind::Vec3: return "a vector [x, y] or [x, y, z]";
        case FieldKind::Color: return "a colour [r, g, b, a] or \"#rrggbb\"";
        case FieldKind::Object: return "an object path";
        case FieldKind::Component: return "an object path";
        case FieldKind::Picture: return "a picture name";
        case FieldKind::Clip: return "a clip name";
        case FieldKind::Events: return "an event list";
    }
    return "a value";
}

// Sorts a path by its first character: "@Panel" names the template Panel, "/Box" is absolute, and
// anything else is relative to the root of the file. An empty text is stored as ".", because an
// empty relative text means that nothing is left to resolve.
PathRef parsePath(const std::string& s) {
    PathRef r;
    r.null = false;
    if (!s.empty() && s[0] == '@') r.templ = s.substr(1);
    else if (!s.empty() && s[0] == '/') r.absolute = s;
    else r.relative = s.empty() ? "." : s;
    return r;
}

}  // namespace

// A reference whose target can only be checked once the scene or every template is known.
struct PendingRef {
    std::string where;  // "file: path: field"
    // A copy that keeps the path text. The field's own reference loses its text when
    // resolveRelative() turns it into an index.
    PathRef ref;
    // Null when any existing object will do.
    const ClassInfo* needs = nullptr;  // component the target must carry
    // Empty for a plain reference, which makes check() skip the part about methods.
    std::string method;  // method the target must offer
    const ClassInfo* component = nullptr;  // the component named to offer it, if any
    ArgKind given = ArgKind::None;  // the argument the event hands over
};

SceneLoader::SceneLoader(World& w) : m_world(w) {}
SceneLoader::~SceneLoader() = default;

// Returns false so that a caller can record the message and leave in one statement.
bool SceneLoader::fail(const std::string& line) {
    m_error = line;
    return false;
}

const Template* SceneLoader::find(const std::string& name) const {
    auto it = m_templates.find(name);
    return it == m_templates.end() ? nullptr : it->second.get();
}

namespace {

int resolveIn(const Template& t, int from, const std::string& path);

// Reads one JSON tree into t.objects. It creates nothing in the World: values are stored as
// FieldValue, and references as path text with an entry in pending to be checked once the whole
// list is known.
struct Parser {
    SceneLoader& loader;
    const std::function<bool(FieldKind, const std::string&, std::string&)>& assetCheck;
    // Gives the named template, or null with the message in loader.error(). It may load that
    // template first, and may throw LoadError.
    std::function<const Template*(const std::string&)> include;
    Template& t;
    std::vector<PendingRef>& pending;
    int current = -1;  // index of the object whose components are being read

    [[noreturn]] void error(const std::string& path, const std::string& what) const {
        throw LoadError{t.file + ": " + (path.empty() ? "(root)" : path) + ": " + what};
    }

    // Reads one value according to the kind of its field. For a list field it calls itself once
    // per item with elem set, which makes fi describe a single item, so lists of lists are
    // refused. bad() throws, so the code after each check can rely on the type. label names the
    // place in messages, such as "Type.field[2]".
    void value(const json& j, const FieldInfo& fi, bool elem, FieldValue& out, const std::string& path,
               const std::string& label) {
        auto bad = [&]() {
            error(path,
                  label + ": expected " + kindName(fi.kind) + (fi.array && !elem ? " list" : "") + ", got " + shown(j));
        };
        if (fi.array && !elem) {
            if (!j.is_array()) bad();
            std::vector<FieldValue> items;
            for (std::size_t i = 0; i < j.size(); ++i) {
                FieldValue e;
                value(j[i], fi, true, e, path, label + "[" + std::to_string(i) + "]");
                items.push_back(std::move(e));
            }
            out.v = std::move(items);
            return;
        }
        switch (fi.kind) {
            case FieldKind::Bool:
                if (!j.is_boolean()) bad();
                out.v = j.get<bool>();
                return;
            case FieldKind::Int: {
                if (!j.is_number_integer()) bad();
                // Read with 64 bits first, so that 3000000000 is seen to exceed 2147483647 and is
                // reported rather than cut to 32 bits.
                auto v = j.get<long long>();
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                    error(path, label + ": " + shown(j) + " does not fit a 32-bit integer");
                out.v = static_cast<std::int32_t>(v);
                return;
            }
            case FieldKind::Float:
                // is_number() also holds for integers, so 3 is accepted where a float is wanted.
                if (!j.is_number()) bad();
                out.v = j.get<float>();
                return;
            case FieldKind::Text:
                if (!j.is_string()) bad();
                out.v = j.get<std::string>();
                return;
            case FieldKind::Enum: {
                if (!j.is_string()) bad();
                // A field of this kind must come with its enumInfo, which is used here without a
                // test.
                const int* v = fi.enumInfo->valueOf(j.get<std::string>());
                if (!v)
                    error(path, label + ": '" + j.get<std::string>() + "' is not a member of " + fi.enumInfo->typeName);
                out.v = static_cast<std::int32_t>(*v);
                return;
            }
            case FieldKind::Vec3: {
                Vec3 v;
                if (!parseVec3(j, v, {})) bad();
                out.v = v;
                return;
            }
            case FieldKind::Color: {
                Color c;
                if (!parseColor(j, c)) bad();
                out.v = c;
                return;
            }
            case FieldKind::Object:
            case FieldKind::Component: {
                // JSON null is a deliberate reference to nothing and needs no pending check.
                if (j.is_null()) {
                    out.v = PathRef{};
                    return;
                }
                if (!j.is_string()) bad();
                PathRef r = parsePath(j.get<std::string>());
                // Only a component field names a class the target must carry; for an object field
                // it is enough that the target exists.
                pending.push_back({t.file + ": " + path + ": " + label,
                                   r,
                                   fi.kind == FieldKind::Component ? fi.componentClass() : nullptr,
                                   {}});
                out.v = r;
                return;
            }
            case FieldKind::Picture:
            case FieldKind::Clip: {
                if (j.is_null()) {
                    out.v = std::string();
                    return;
                }
                if (!j.is_string()) bad();
                std::string name = j.get<std::string>();
                std::string why;
                // An empty name is not checked, and without a callback the name is stored as it
                // is.
                if (!name.empty() && assetCheck && !assetCheck(fi.kind, name, why)) error(path, label + ": " + why);
                out.v = name;
                return;
            }
            case FieldKind::Events: {
                if (!j.is_array()) bad();
                std::vector<EventValue> list;
                for (std::size_t i = 0; i < j.size(); ++i)
                    list.push_back(event(j[i], path, label + "[" + std::to_string(i) + "]"));
                out.v = std::move(list);
                return;
            }
        }
    }

    // {"target": path, "component": type, "method": name, "arg": value | {"object": path}}
    EventValue event(const json& e, const std::string& path, const std::string& at) {
        // contains() has to come before each []: on a const json object, [] must not be used with
        // a key that is not there.
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["target"].is_string() ||
            !e["method"].is_string())
            error(path, at + ": expected {\"target\": path, \"method\": name, \"arg\": value}, got " + shown(e));
        // Refusing unknown keys brings a misspelt optional key, such as "args", to light instead
        // of dropping it silently.
        for (auto& [k, v] : e.items())
            if (k != "target" && k != "method" && k != "arg" && k != "component")
                error(path, at + ": unknown key '" + k + "'");
        EventValue ev;
        ev.target = parsePath(e["target"].get<std::string>());
        ev.method = e["method"].get<std::string>();
        if (e.contains("component")) {
            if (!e["component"].is_string()) error(path, at + ".component: expected a component type name");
            std::string type = e["component"].get<std::string>();
            ev.component = Registry::find(type);
            if (!ev.component) error(path, at + ".component: unknown component type '" + type + "'");
        }
        ArgKind given = ArgKind::None;
        if (e.contains("arg")) {
            const json& a = e["arg"];
            // The integer test has to come before is_number(), which is true for integers as well:
            // 3 is given as Int and 3.0 as Float. The kind is kept because check() compares it
            // with the method's parameter.
            if (a.is_boolean()) ev.arg = a.get<bool>(), given = ArgKind::Bool;
            else if (a.is_number_integer()) {
                auto v = a.get<long long>();
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                    error(path, at + ".arg: " + shown(a) + " does not fit a 32-bit integer");
                ev.arg = static_cast<std::int32_t>(v), given = ArgKind::Int;
            } else if (a.is_number()) ev.arg = a.get<float>(), given = ArgKind::Float;
            else if (a.is_string()) ev.arg = a.get<std::string>(), given = ArgKind::Text;
            else if (a.is_object()) {
                if (a.size() != 1 || !a.contains("object") || !a["object"].is_string())
                    error(path, at + ".arg: expected {\"object\": path}, got " + shown(a));
                std::string p = a["object"].get<std::string>();
                if (p == ".") {
                    // The sender: the object whose component holds this event list.
                    ev.argObject.null = false;
                    // An index rather than a path, so that remap() carries it along when the
                    // object is copied by an include or renumbered.
                    ev.argObject.index = current;
                } else {
                    ev.argObject = parsePath(p);
                    pending.push_back({t.file + ": " + path + ": " + at + ".arg", ev.argObject, nullptr, {}});
                }
                given = ArgKind::Object;
            } else if (!a.is_null()) error(path, at + ".arg: expected a boolean, number, text or {\"object\": path}");
        }
        // The target is recorded together with the method, the named component and the kind of
        // argument, since check() needs all of them to decide whether the call fits.
        PendingRef pr{t.file + ": " + path + ": " + at, ev.target, nullptr, ev.method};
        pr.component = ev.component;
        pr.given = given;
        pending.push_back(std::move(pr));
        return ev;
    }

    // The keys an entry may carry about its object itself; false for any other key.
    bool placement(ObjectDesc& d, const std::string& k, const json& v, const std::string& path) {
        if (k == "tag") {
            if (!v.is_string()) error(path, "tag: expected a text");
            d.tag = v.get<std::string>();
        } else if (k == "active") {
            if (!v.is_boolean()) error(path, "active: expected a boolean");
            d.active = v.get<bool>();
        } else if (k == "position") {
            if (!parseVec3(v, d.position, {})) error(path, "position: expected [x, y] or [x, y, z]");
        } else if (k == "rotation") {
            // A single number goes to z here, whereas parseVec3 would put it in x and y.
            if (v.is_number()) d.rotation = {0, 0, v.get<float>()};
            else if (!parseVec3(v, d.rotation, {})) error(path, "rotation: expected degrees or [x, y, z]");
        } else if (k == "scale") {
            // The default of 1 keeps z unscaled when it is not given: 2 becomes {2, 2, 1}.
            if (!parseVec3(v, d.scale, {1, 1, 1})) error(path, "scale: expected a number or [x, y, z]");
        } else {
            return false;
        }
        return true;
    }

    // Adds one entry and then its subtree, so a parent comes before its children in the list.
    // parent is an index into t.objects, or -1 for the top entry; prefix is the parent's path and
    // serves messages only.
    void object(const json& j, int parent, const std::string& prefix) {
        if (!j.is_object()) error(prefix, "expected an object entry, got " + shown(j));
        // An include entry may leave the name out and then keeps the name of the template's root,
        // so a missing name is no error yet.
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        std::string path = prefix.empty() ? name : prefix + "/" + name;
        if (j.contains("include")) {
            includeEntry(j, parent, path);
            return;
        }
        if (!j.contains("name") || !j["name"].is_string()) error(prefix, "object entry without a \"name\" text");
        int index = static_cast<int>(t.objects.size());
        t.objects.push_back({});
        {
            // The reference lives only inside this block. Adding more objects can move the list in
            // memory, so the code below goes by index.
            ObjectDesc& d = t.objects.back();
            d.name = name;
            d.parent = parent;
        }
        for (auto& [k, v] : j.items()) {
            if (k == "name" || k == "components" || k == "children") continue;
            if (!placement(t.objects[index], k, v, path)) error(path, "unknown key '" + k + "'");
        }
        components(j, index, path);
        if (j.contains("children")) children(j["children"], index, path);
    }

    // adding is set for an include entry, whose components join those copied from the template.
    // There, a component can take the place of an abstract one it derives from and keeps the
    // fields already set on it; otherwise it is appended.
    void components(const json& j, int index, const std::string& path, bool adding = false) {
        if (j.contains("components")) {
            const json& comps = j["components"];
            if (!comps.is_array()) error(path, "components: expected a list");
            int saved = current;
            current = index;
            for (auto& cj : comps) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    error(path, "components: entry without a \"type\" text: " + shown(cj));
                std::string type = cj["type"].get<std::string>();
                const ClassInfo* cls = Registry::find(type);
                if (!cls) error(path, "unknown component type '" + type + "'");
                // A template's root may hold an abstract one, for each include to give its own kind of.
                if (cls->abstract() && index != 0)
                    error(path, "component type '" + type + "' cannot be created (abstract)");
                ComponentDesc fresh;
                ComponentDesc* given = nullptr;
                // Looks for an abstract component of which the new class is a kind; if several
                // fit, the last is taken. Once it has become a concrete class it no longer
                // matches, so a second component of that kind is appended.
                if (adding)
                    for (auto& have : t.objects[index].components)
                        if (have.cls->abstract() && cls->isA(*have.cls)) given = &have;
                // When cd refers into the object's own list, it stays valid through the loop
                // below, because value() and event() add to pending and not to that list.
                ComponentDesc& cd = given ? *given : fresh;
                cd.cls = cls;
                for (auto& [k, v] : cj.items()) {
                    if (k == "type") continue;
                    if (k == "enabled") {
                        if (!v.is_boolean()) error(path, type + ".enabled: expected a boolean");
                        cd.enabled = v.get<bool>();
                        continue;
                    }
                    const FieldInfo* fi = cls->field(k);
                    if (!fi) error(path, type + "." + k + ": unknown field");
                    FieldValue fv;
                    value(v, *fi, false, fv, path, type + "." + k);
                    // A field the template has already set is replaced, so a FieldInfo occurs once
                    // per component and applyUnset() can tell given fields from missing ones.
                    auto same = std::find_if(cd.fields.begin(), cd.fields.end(), [fi](auto& f) { return f.first == fi; });
                    if (same != cd.fields.end()) same->second = std::move(fv);
                    else cd.fields.emplace_back(fi, std::move(fv));
                }
                // A replaced placeholder is already in the list; only a new component has to be
                // added.
                if (!given) t.objects[index].components.push_back(std::move(cd));
            }
            current = saved;
        }
    }

    void children(const json& ch, int index, const std::string& path) {
        if (!ch.is_array()) error(path, "children: expected a list");
        for (auto& c : ch) object(c, index, path);
    }

    // {"include": template, "name": ..., placement keys..., "set": {"[Child/Path/]Type.field": value},
    //  "components": [...], "children": [...], "add": {"Child/Path": [objects]}}
    void includeEntry(const json& j, int parent, const std::string& path) {
        if (!j["include"].is_string()) error(path, "include: expected a template name");
        std::string inc = j["include"].get<std::string>();
        const Template* src = include(inc);
        if (!src) error(path, "include: " + loader.error());
        // The place where the template's root lands; indices inside the copy move up by it. With 5
        // objects already in the list, the template's object 2 with parent 1 becomes object 7 with
        // parent 6.
        int offset = static_cast<int>(t.objects.size());
        for (std::size_t i = 0; i < src->objects.size(); ++i) {
            // A copy, so overrides made for this include leave the loaded template as it is for
            // others.
            ObjectDesc d = src->objects[i];
            // The template's root has no parent of its own and hangs under the entry's parent.
            d.parent = i == 0 ? parent : d.parent + offset;
            // The template's relative paths became indices when it was loaded, so shifting is
            // enough to make the copy refer to its own objects.
            for (auto& c : d.components)
                for (auto& [fi, fv] : c.fields) shift(fv, offset);
            t.objects.push_back(std::move(d));
        }
        for (auto& [k, v] : j.items()) {
            if (k == "include" || k == "set" || k == "components" || k == "children" || k == "add") continue;
            if (k == "name") {
                if (!v.is_string()) error(path, "name: expected a text");
                t.objects[offset].name = v.get<std::string>();
            } else if (!placement(t.objects[offset], k, v, path)) {
                error(path, "unknown key '" + k + "' beside include");
            }
        }
        // Done before anything is added, so its paths and types meet only what came from the
        // template.
        if (j.contains("set")) applySet(j["set"], offset, inc, path);
        // Additions come after the template's own components and children, in the order written.
        components(j, offset, path, true);
        // build() has to create each component, so no abstract one may be left on the root once
        // the entry's own components are in.
        for (auto& c : t.objects[offset].components)
            if (c.cls->abstract())
                error(path, "include: " + inc + " holds an abstract " + c.cls->name() +
                                ": give a component of a kind derived from it beside the include");
        if (j.contains("children")) children(j["children"], offset, path);
        if (j.contains("add")) {
            const json& add = j["add"];
            if (!add.is_object()) error(path, "add: expected {\"Child/Path\": [objects], ...}, got " + shown(add));
            for (auto& [at, objs] : add.items()) {
                // Looked up after "set" and "children", so a path uses the new name of a renamed
                // object and can also reach a child this entry has just added.
                int target = resolveIn(t, offset, at);
                // The root itself is refused here; its additions belong in "children".
                if (target < 0 || at.empty() || at == ".")
                    error(path, "add." + at + ": no object '" + at + "' in " + inc);
                children(objs, target, path + "/" + at);
            }
        }
    }

    // Overrides fields of the included copy's components. Values are read like the fields of
    // this file (relative paths from its root); "." as an event argument is the object set.
    void applySet(const json& set, int root, const std::string& inc, const std::string& path) {
        if (!set.is_object()) error(path, "set: expected {\"Type.field\": value, ...}, got " + shown(set));
        // An object's own keys go after every field, so each path finds its object by the name the
        // template gave it whatever else is renamed.
        struct Own {
            int target;
            std::string key, label;
            const json* value;
        };
        std::vector<Own> own;
        for (auto& [key, v] : set.items()) {
            std::string label = "set." + key;
            // The last slash parts the object from the rest, and the first dot after it parts type
            // from field: "Panel/Title/Label.text" gives the object "Panel/Title", the type
            // "Label" and the field "text". With no slash, the key speaks of the copy's root.
            auto slash = key.rfind('/');
            std::string objPath = slash == std::string::npos ? "" : key.substr(0, slash);
            std::string leaf = slash == std::string::npos ? key : key.substr(slash + 1);
            auto dot = leaf.find('.');
            // Own keys are taken only with a child path, since those of the root stand beside
            // "include".
            if (dot == std::string::npos && !objPath.empty() && isOwnKey(leaf)) {
                int target = resolveIn(t, root, objPath);
                if (target < 0) error(path, label + ": no object '" + objPath + "' in " + inc);
                own.push_back({target, leaf, label, &v});
                continue;
            }
            // Refuses a leaf without a dot, and also ".field" and "Type.", where one side is
            // empty.
            if (dot == std::string::npos || dot == 0 || dot + 1 == leaf.size())
                error(path,
                      label + ": expected \"Type.field\", \"Child/Path/Type.field\" or \"Child/Path/" + kOwnKeys + "\"");
            std::string type = leaf.substr(0, dot), fieldName = leaf.substr(dot + 1);
            int target = objPath.empty() ? root : resolveIn(t, root, objPath);
            if (target < 0) error(path, label + ": no object '" + objPath + "' in " + inc);
            const ClassInfo* cls = Registry::find(type);
            if (!cls) error(path, label + ": unknown component type '" + type + "'");
            // A component matches if its class is the named one or derives from it. Two matches
            // are an error, because the key does not tell which one is meant.
            ComponentDesc* cd = nullptr;
            for (auto& c : t.objects[target].components) {
                if (!c.cls->isA(*cls)) continue;
                if (cd) error(path, label + ": the object has several " + type + " components");
                cd = &c;
            }
            if (!cd) error(path, label + ": " + (objPath.empty() ? inc : objPath) + " has no " + type + " component");
            if (fieldName == "enabled") {
                if (!v.is_boolean()) error(path, label + ": expected a boolean");
                cd->enabled = v.get<bool>();
                continue;
            }
            // Looked up in the component's actual class, so a key that names a base type can still
            // set a field of the derived class.
            const FieldInfo* fi = cd->cls->field(fieldName);
            if (!fi) error(path, label + ": unknown field of " + cd->cls->name());
            FieldValue fv;
            int saved = current;
            current = target;
            value(v, *fi, false, fv, path, label);
            current = saved;
            auto same = std::find_if(cd->fields.begin(), cd->fields.end(), [fi](auto& f) { return f.first == fi; });
            if (same != cd->fields.end()) same->second = std::move(fv);
            else cd->fields.emplace_back(fi, std::move(fv));
        }
        for (const Own& o : own) {
            ObjectDesc& d = t.objects[static_cast<std::size_t>(o.target)];
            if (o.key != "name") {
                // isOwnKey() lets through, besides name, just the keys that placement() knows, so
                // the returned bool needs no test.
                placement(d, o.key, *o.value, path + ": " + o.label);
            } else if (!o.value->is_string() || o.value->get<std::string>().empty()) {
                error(path, o.label + ": expected a text");
            } else {
                d.name = o.value->get<std::string>();
            }
        }
    }

    static constexpr const char* kOwnKeys = "name|tag|active|position|rotation|scale";
    static bool isOwnKey(const std::string& k) {
        return k == "name" || k == "tag" || k == "active" || k == "position" || k == "rotation" || k == "scale";
    }

    static void shift(FieldValue& fv, int offset) {
        remap(fv, [offset](int i) { return i + offset; });
    }

    // Passes each index a value holds through to(), going down into lists and event lists; other
    // values and references without an index stay as they are. shift() and depthFirst() both
    // depend on it, so a new kind of value that stores an index has to be handled here, or it
    // would point at the wrong object after an include.
    template <class F>
    static void remap(FieldValue& fv, const F& to) {
        if (auto* r = std::get_if<PathRef>(&fv.v)) {
            if (r->index >= 0) r->index = to(r->index);
        } else if (auto* a = std::get_if<std::vector<FieldValue>>(&fv.v)) {
            for (auto& e : *a) remap(e, to);
        } else if (auto* ev = std::get_if<std::vector<EventValue>>(&fv.v)) {
            for (auto& e : *ev) {
                if (e.target.index >= 0) e.target.index = to(e.target.index);
                if (e.argObject.index >= 0) e.argObject.index = to(e.argObject.index);
            }
        }
    }

    // Objects added inside an included copy were read after the copy: put the list back in
    // depth-first order, so a copy is built (and numbered) as if it had been written out whole.
    void depthFirst() {
        const int n = static_cast<int>(t.objects.size());
        std::vector<std::vector<int>> kids(static_cast<std::size_t>(n));
        bool ordered = true;
        for (int i = 1; i < n; ++i) {
            // Each object except the first has its parent in this list, so the walk from 0 reaches
            // them all and order ends up with n entries.
            kids[static_cast<std::size_t>(t.objects[static_cast<std::size_t>(i)].parent)].push_back(i);
            ordered = ordered && t.objects[static_cast<std::size_t>(i)].parent < i;
        }
        std::vector<int> order, stack{0};
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            order.push_back(i);
            auto& k = kids[static_cast<std::size_t>(i)];
            // Pushed last to first, so the first child is popped next and siblings keep their
            // order.
            for (auto it = k.rbegin(); it != k.rend(); ++it) stack.push_back(*it);
        }
        // Maps old positions to new ones. Take a root 0 with children 1 and 2, and object 3 added
        // under 1: order is 0, 1, 3, 2, so to sends 3 to 2 and 2 to 3.
        std::vector<int> to(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            to[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
            ordered = ordered && order[static_cast<std::size_t>(i)] == i;
        }
        // Nothing has moved, so the indices are still right.
        if (ordered) return;
        std::vector<ObjectDesc> sorted;
        sorted.reserve(t.objects.size());
        for (int i : order) sorted.push_back(std::move(t.objects[static_cast<std::size_t>(i)]));
        auto map = [&to](int i) { return to[static_cast<std::size_t>(i)]; };
        // Parents and stored references still hold old positions and have to go through the same
        // map as the objects.
        for (auto& d : sorted) {
            if (d.parent >= 0) d.parent = map(d.parent);
            for (auto& c : d.components)
                for (auto& [fi, fv] : c.fields) remap(fv, map);
        }
        t.objects = std::move(sorted);
    }
};

// Searches the whole list, as the children of one parent need not lie together. Of two siblings
// with the same name, the first in the list is found.
int childByName(const Template& t, int parent, const std::string& name) {
    for (std::size_t i = 0; i < t.objects.size(); ++i)
        if (t.objects[i].parent == parent && t.objects[i].name == name) return static_cast<int>(i);
    return -1;
}

// Walks down from the object from, one name per step, and gives -1 as soon as a name is not found.
// Empty segments and "." are passed over, so "/Box/Lid", "./Box/Lid" and "Box/Lid" lead to the
// same object, and an empty path gives from itself. There is no step upwards: ".." is looked up
// like any other name.
int resolveIn(const Template& t, int from, const std::string& path) {
    int cur = from;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        std::string seg = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        // Going one past the end is what stops the loop, since a position equal to size() still
        // counts as a last, empty segment, as in "Box/".
        pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (seg.empty() || seg == ".") continue;
        cur = childByName(t, cur, seg);
        if (cur < 0) return -1;
    }
    return cur;
}

// Replaces relative paths by indices, counted from object 0, and clears the text. Values copied by
// an include have had their text cleared already, so they go on pointing into their own copy and
// are not looked up again from this file's root.
void resolveRelative(const Template& t, FieldValue& fv, const std::string& where) {
    auto fix = [&](PathRef& r) {
        if (r.relative.empty()) return;
        int idx = resolveIn(t, 0, r.relative);
        if (idx < 0) throw LoadError{where + ": no object '" + r.relative + "' in " + t.name};
        r.index = idx;
        r.relative.clear();
    };
    if (auto* r = std::get_if<PathRef>(&fv.v)) fix(*r);
    else if (auto* a = std::get_if<std::vector<FieldValue>>(&fv.v))
        for (auto& e : *a) resolveRelative(t, e, where);
    else if (auto* ev = std::get_if<std::vector<EventValue>>(&fv.v))
        for (auto& e : *ev) {
            fix(e.target);
            fix(e.argObject);
        }
}

// Builds the path for messages from the object upwards. A root without a name, such as the one
// loadSceneText makes, is left out, which gives "Box/Lid" rather than "/Box/Lid".
std::string descPath(const Template& t, int i) {
    std::string p;
    for (int k = i; k > 0 || (k == 0 && !t.objects[0].name.empty()); k = t.objects[k].parent) {
        p = t.objects[k].name + (p.empty() ? "" : "/" + p);
        // The root's parent is -1, so the loop must not take another step from here.
        if (k == 0) break;
    }
    return p;
}

// Empty when the object can serve the reference, else what is wrong, as the end of an error line.
std::string check(const ObjectDesc& d, const PendingRef& p) {
    if (p.needs) {
        bool has = false;
        for (auto& c : d.components) has = has || c.cls->isA(*p.needs);
        if (!has) return "has no " + p.needs->name() + " component";
    }
    // A plain object or component reference is settled at this point; the rest concerns an event
    // that calls a method.
    if (p.method.empty()) return {};
    std::vector<const ComponentDesc*> offering;
    bool hasNamed = false;
    for (auto& c : d.components) {
        if (p.component && !c.cls->isA(*p.component)) continue;
        hasNamed = true;
        if (c.cls->method(p.method)) offering.push_back(&c);
    }
    if (p.component && !hasNamed) return "has no " + p.component->name() + " component";
    if (offering.empty())
        return p.component ? "has no method '" + p.method + "' on its " + p.component->name() + " component"
                           : "has no component with a method '" + p.method + "'";
    // Without a named component there must be just one that offers the method, or the choice would
    // be left to their order.
    if (!p.component && offering.size() > 1) {
        std::string names;
        for (auto* c : offering) names += (names.empty() ? "" : ", ") + c->cls->name();
        return "offers '" + p.method + "' on several components (" + names + "): name one with \"component\"";
    }
    // If a named type fits several components, the argument is judged by the first of them.
    const MethodInfo* m = offering.front()->cls->method(p.method);
    if (m->param == ArgKind::None && p.given != ArgKind::None)
        return offering.front()->cls->name() + "." + p.method + " takes no argument";
    if (m->param == ArgKind::Object && p.given != ArgKind::Object)
        return offering.front()->cls->name() + "." + p.method + " needs an object argument ({\"object\": path})";
    // A missing argument is accepted for a method that takes a boolean, number or text. An integer
    // also suits a method that takes a float, while 3.5 does not suit one that takes an integer.
    if (m->param != ArgKind::None && p.given != ArgKind::None && p.given != m->param &&
        !(m->param == ArgKind::Float && p.given == ArgKind::Int))
        return offering.front()->cls->name() + "." + p.method + " takes " + argKindName(m->param) + ", not " +
               argKindName(p.given);
    return {};
}

}  // namespace

// Loads one template and, through the include callback, those it needs. The steps depend on their
// order: parse, turn paths into indices, reorder, check references, then store. A name that is
// already loaded returns true at once and its new text is ignored.
bool SceneLoader::loadTemplateText(const std::string& name, const std::string& text, const std::string& fileLabel) {
    if (find(name)) return true;
    // A template enters m_templates only when it is complete, so find() cannot see one that is
    // still being read. If A includes B and B includes A, the second A is caught here because the
    // first is still on the chain.
    if (std::find(m_including.begin(), m_including.end(), name) != m_including.end())
        return fail(fileLabel + ": include: template '" + name + "' includes itself");
    if (m_including.size() >= kMaxIncludeDepth)
        return fail(fileLabel + ": include: templates nested deeper than " + std::to_string(kMaxIncludeDepth));
    std::string deep;
    if (tooDeep(text, fileLabel, deep)) return fail(deep);
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        return fail(fileLabel + ": not valid JSON: " + e.what());
    }
    // Held here until the checks have passed, so a failed template leaves no entry in m_templates.
    auto t = std::make_unique<Template>();
    t->name = name;
    t->file = fileLabel;
    t->loader = this;
    std::vector<PendingRef> pending;
    // Taken off again on success and on LoadError alike; a name left behind would make a later
    // load look like a cycle.
    m_including.push_back(name);
    try {
        Parser p{*this, assetCheck,
                 [this](const std::string& inc) -> const Template* {
                     if (const Template* have = find(inc)) return have;
                     // Loads an included template on demand from the texts kept by the file
                     // loaders, so files can include one another whatever their order. A template
                     // handed over as text alone is found only if it was loaded before.
                     auto raw = m_rawText.find(inc);
                     if (raw == m_rawText.end()) {
                         m_error = "no template named '" + inc + "'";
                         return nullptr;
                     }
                     std::string label = m_rawTemplates[inc];
                     // Thrown rather than returned as null, because includeEntry() would put the
                     // outer file and path in front of a message that already names its own.
                     if (!loadTemplateText(inc, raw->second, label)) throw LoadError{m_error};
                     return find(inc);
                 },
                 *t, pending};
        p.object(j, -1, "");
        for (std::size_t i = 0; i < t->objects.size(); ++i)
            for (auto& c : t->objects[i].components)
                for (auto& [fi, fv] : c.fields)
                    resolveRelative(
                        *t, fv,
                        t->file + ": " + descPath(*t, static_cast<int>(i)) + ": " + c.cls->name() + "." + fi->name);
        // Runs after the paths have become indices, because it renumbers those along with the
        // objects. The pending entries still hold path text, so the loop below finds their objects
        // at the new positions.
        p.depthFirst();
        for (auto& pr : pending) {
            if (pr.ref.relative.empty()) continue;
            int idx = resolveIn(*t, 0, pr.ref.relative);
            // A path still used by a field was found by resolveRelative(), which throws otherwise.
            // One that is not found here belongs to a value that has since been replaced.
            if (idx < 0) continue;
            if (std::string why = check(t->objects[idx], pr); !why.empty())
                throw LoadError{pr.where + ": '" + pr.ref.relative + "' " + why};
        }
    } catch (const LoadError& e) {
        m_including.pop_back();
        return fail(e.line);
    }
    m_including.pop_back();
    // Relative references are settled. The others point outside this file, at something that may
    // not be loaded yet, and wait for checkDeferred().
    for (auto& pr : pending)
        if (pr.ref.relative.empty() && !pr.ref.null) m_deferred.push_back(std::move(pr));
    m_templates[name] = std::move(t);
    return true;
}

bool SceneLoader::loadTemplateFile(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) return fail(path + ": cannot be read");
    // The file name without folder and extension is the template's name: "ui/Panel.json" gives
    // "Panel".
    std::string name = fs::path(path).stem().string();
    m_rawTemplates[name] = path;
    // Kept so that templates loaded later can include this one.
    m_rawText[name] = text;
    return loadTemplateText(name, text, path);
}

bool SceneLoader::loadTemplateDir(const std::string& dir) {
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path().string());
    if (ec) return fail(dir + ": cannot be read: " + ec.message());
    // The file system gives no fixed order; sorting makes each run load the files, and meet the
    // first error, in the same order.
    std::sort(files.begin(), files.end());
    // All texts are stored before the first one is parsed, so that a file can include one that
    // sorts after it.
    for (auto& f : files) {
        std::string text;
        if (!readFile(f, text)) return fail(f + ": cannot be read");
        std::string name = fs::path(f).stem().string();
        m_rawTemplates[name] = f;
        m_rawText[name] = text;
    }
    for (auto& f : files)
        if (!loadTemplateText(fs::path(f).stem().string(), m_rawText[fs::path(f).stem().string()], f)) return false;
    // References between templates must hold by now. Absolute paths are put off again if there is
    // no scene yet.
    return checkDeferred(false);
}

// Checks the references put off by the loaders and drops those that pass. An absolute path is kept
// for another call only if there is neither a scene description nor sceneKnown; a template
// reference has to find its template now.
bool SceneLoader::checkDeferred(bool sceneKnown) {
    std::vector<PendingRef> keep;
    for (auto& pr : m_deferred) {
        if (!pr.ref.templ.empty()) {
            const Template* t = find(pr.ref.templ);
            if (!t) return fail(pr.where + ": no template named '" + pr.ref.templ + "'");
            // A reference to a template means its root, so only the components of object 0 count.
            if (std::string why = check(t->objects[0], pr); !why.empty())
                return fail(pr.where + ": template '" + pr.ref.templ + "' " + why);
            // Such a reference is resolved through prototype(), which builds the template, and
            // that cannot be done with an abstract component.
            for (auto& c : t->objects[0].components)
                if (c.cls->abstract())
                    return fail(pr.where + ": template '" + pr.ref.templ + "' holds an abstract " + c.cls->name() +
                                " and is only there to be included");
            continue;
        }
        if (!pr.ref.absolute.empty()) {
            // loadSceneText sets m_scene before it calls this and builds afterwards, so the target
            // is looked up in the description and not among live objects.
            if (m_scene) {
                int idx = resolveIn(*m_scene, 0, pr.ref.absolute);
                if (idx < 0) return fail(pr.where + ": no object '" + pr.ref.absolute + "' in the scene");
                if (std::string why = check(m_scene->objects[idx], pr); !why.empty())
                    return fail(pr.where + ": '" + pr.ref.absolute + "' " + why);
                continue;
            }
            if (sceneKnown) {
                GameObject* o = m_world.find(pr.ref.absolute);
                if (!o) return fail(pr.where + ": no object '" + pr.ref.absolute + "' in the scene");
                continue;
            }
            keep.push_back(pr);
        }
    }
    m_deferred = std::move(keep);
    return true;
}

bool SceneLoader::loadSceneFile(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) return fail(path + ": cannot be read");
    return loadSceneText(text, path);
}

// A file with "objects" at the top level is taken as a scene. Anything else is loaded as a
// template and shown in a small scene made up here: "UI Root" holds "Camera", which holds an
// include of the template.
bool SceneLoader::loadSceneOrTemplateFile(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) return fail(path + ": cannot be read");
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        return fail(path + ": not valid JSON: " + e.what());
    }
    if (j.is_object() && j.contains("objects")) return loadSceneText(text, path);
    // Its own name, so a file beside the panels with a panel's stem does not meet that panel.
    const std::string name = "(shown) " + fs::path(path).stem().string();
    if (!loadTemplateText(name, text, path)) return false;
    // In the json library, a braced list of key and value pairs makes an object, so json::array
    // has to spell out where a list is meant.
    json camera = {{"name", "Camera"}, {"tag", "Camera"}, {"children", json::array({{{"include", name}}})}};
    json scene = {{"objects", json::array({{{"name", "UI Root"}, {"children", json::array({camera})}}})}};
    return loadSceneText(scene.dump(), path);
}

bool SceneLoader::loadSceneText(const std::string& text, const std::string& fileLabel) {
    std::string deep;
    if (tooDeep(text, fileLabel, deep)) return fail(deep);
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        return fail(fileLabel + ": not valid JSON: " + e.what());
    }
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        return fail(fileLabel + ": expected {\"objects\": [...]}");
    for (auto& [k, v] : j.items())
        if (k != "objects") return fail(fileLabel + ": unknown key '" + k + "'");
    // The top-level objects get a nameless root at index 0, which stands for the world's root.
    // Relative and absolute paths thus start at the same place: "Box" and "/Box" both find a
    // top-level Box.
    json rootJ = {{"name", ""}, {"children", j["objects"]}};
    auto t = std::make_unique<Template>();
    t->name = "scene";
    t->file = fileLabel;
    t->loader = this;
    std::vector<PendingRef> pending;
    try {
        Parser p{*this, assetCheck,
                 [this](const std::string& inc) -> const Template* {
                     // Templates are not loaded on demand here, so those a scene includes must be
                     // loaded before it.
                     const Template* have = find(inc);
                     if (!have) m_error = "no template named '" + inc + "'";
                     return have;
                 },
                 *t, pending};
        p.object(rootJ, -1, "");
        for (std::size_t i = 0; i < t->objects.size(); ++i)
            for (auto& c : t->objects[i].components)
                for (auto& [fi, fv] : c.fields)
                    resolveRelative(
                        *t, fv,
                        fileLabel + ": " + descPath(*t, static_cast<int>(i)) + ": " + c.cls->name() + "." + fi->name);
        for (auto& pr : pending) {
            if (!pr.ref.relative.empty()) {
                int idx = resolveIn(*t, 0, pr.ref.relative);
                if (idx < 0) continue;
                if (std::string why = check(t->objects[idx], pr); !why.empty())
                    throw LoadError{pr.where + ": '" + pr.ref.relative + "' " + why};
            } else if (!pr.ref.absolute.empty()) {
                // Absolute paths in the scene are its own relative ones.
                int idx = resolveIn(*t, 0, pr.ref.absolute);
                if (idx < 0) throw LoadError{pr.where + ": no object '" + pr.ref.absolute + "' in the scene"};
                if (std::string why = check(t->objects[idx], pr); !why.empty())
                    throw LoadError{pr.where + ": '" + pr.ref.absolute + "' " + why};
            } else if (!pr.ref.templ.empty() && !pr.ref.null) {
                // Checked a little later by checkDeferred(), together with the references left
                // over from templates.
                m_deferred.push_back(pr);
            }
        }
    } catch (const LoadError& e) {
        return fail(e.line);
    }
    // Has to be set before checkDeferred(), which looks up the templates' absolute paths in it.
    // Building comes last, so a bad reference found by these checks stops the load before it
    // creates scene objects.
    m_scene = std::move(t);
    if (!checkDeferred(true)) return false;
    build(*m_scene, &m_world.root(), true);
    return true;
}

namespace {
// Turns a stored reference into an object while build() sets fields. An index picks from the
// objects of the current build, and a template reference gives the prototype, which may have to be
// built in the middle of that build. It holds references to build()'s own data, so it must not
// outlive the call.
struct BuildResolver final : RefResolver {
    const std::vector<GameObject*>& created;
    SceneLoader& loader;
    World& world;
    BuildResolver(const std::vector<GameObject*>& c, SceneLoader& l, World& w) : created(c), loader(l), world(w) {}
    GameObject* resolve(const PathRef& r) const override {
        if (r.null) return nullptr;
        if (r.index >= 0) return created[static_cast<std::size_t>(r.index)];
        if (!r.absolute.empty()) return world.find(r.absolute);
        if (!r.templ.empty()) {
            const Template* t = loader.find(r.templ);
            return t ? loader.prototype(*t) : nullptr;
        }
        return nullptr;
    }
};
}  // namespace

namespace {
// Runs the whenUnset hook of each field, inherited ones included, that the description does not
// give. Comparing addresses works because ClassInfo::field() returns pointers into these same
// lists.
void applyUnset(const ComponentDesc& cd, Component& c) {
    for (const ClassInfo* k = cd.cls; k; k = k->base())
        for (const FieldInfo& f : k->fields) {
            if (!f.whenUnset) continue;
            bool given = std::any_of(cd.fields.begin(), cd.fields.end(), [&f](auto& e) { return e.first == &f; });
            if (!given) f.whenUnset(c);
        }
}
}  // namespace

// Creates the described objects under parent, sets their fields in a second pass and switches the
// top ones on at the end. For a scene, object 0 is the world's existing root and its children are
// the tops; otherwise object 0 is the single top.
GameObject* SceneLoader::build(const Template& t, GameObject* parent, bool sceneRoot) {
    std::vector<GameObject*> created(t.objects.size(), nullptr);
    std::vector<std::size_t> tops;
    std::size_t start = 0;
    if (sceneRoot) {
        created[0] = &m_world.root();
        start = 1;
    }
    for (std::size_t i = start; i < t.objects.size(); ++i) {
        const ObjectDesc& d = t.objects[i];
        bool top = i == 0 || (sceneRoot && d.parent == 0);
        // Parents stand before their children in the list, so the parent's entry in created is
        // already filled.
        GameObject* p = top ? parent : created[static_cast<std::size_t>(d.parent)];
        GameObject* o = m_world.createObject(d.name, p);
        o->m_tag = d.tag;
        o->localPosition = d.position;
        o->localRotation = d.rotation;
        o->localScale = d.scale;
        // Built switched off, so nothing wakes before every field is set.
        o->m_activeSelf = top ? false : d.active;
        // Objects further down get their own active flag at once; they stay inactive because the
        // top above them is off.
        o->m_activeInHierarchy = false;
        if (top) tops.push_back(i);
        for (auto& cd : d.components) {
            // The second pass pairs m_components[k] with d.components[k], so addComponent() must
            // append just one component per call, in this order.
            Component* c = o->addComponent(*cd.cls);
            c->m_enabled = cd.enabled;
        }
        created[i] = o;
    }
    // Fields are set only after all objects and components exist, so a reference can point at an
    // object that comes later in the list.
    BuildResolver resolver(created, *this, m_world);
    for (std::size_t i = start; i < t.objects.size(); ++i) {
        const ObjectDesc& d = t.objects[i];
        GameObject* o = created[i];
        for (std::size_t k = 0; k < d.components.size(); ++k) {
            const ComponentDesc& cd = d.components[k];
            for (auto& [fi, fv] : cd.fields) fi->set(*o->m_components[k], fv, resolver);
            if (cd.cls->hasUnsetHooks) applyUnset(cd, *o->m_components[k]);
        }
    }
    GameObject* root = sceneRoot ? &m_world.root() : created[0];
    // Keeps a bare pointer, so the template must outlive the object. It lets Instantiate() find
    // the description again.
    if (!sceneRoot) root->m_template = &t;
    // The tops were held back until every field was set; one described as inactive stays off.
    for (std::size_t i : tops) created[i]->SetActive(t.objects[i].active);
    return root;
}

// Builds an instance of a template on first need and hands out the same one afterwards. If the
// stored handle gives null, a new instance is built and takes its place.
GameObject* SceneLoader::prototype(const Template& t) {
    auto it = m_prototypes.find(&t);
    if (it != m_prototypes.end())
        if (GameObject* o = it->second.get()) return o;
    GameObject* holder = m_prototypeHolder.get();
    if (!holder) {
        holder = m_world.createObject("(templates)");
        // Switched off before anything is built under it, so that a prototype does not become
        // active when build() calls SetActive() on its root.
        holder->SetActive(false);
        m_prototypeHolder = holder;
    }
    GameObject* o = build(t, holder, false);
    m_prototypes[&t] = o;
    return o;
}

// Without a parent, the new object goes under the world's root.
GameObject* SceneLoader::instantiate(const Template& t, GameObject* parent) {
    return build(t, parent ? parent : &m_world.root(), false);
}

// Builds a new object from the template's description and not from the state of the object passed
// in, so later changes to that object do not carry over.
GameObject* Instantiate(GameObject* prototype, GameObject* parent) {
    if (!prototype || !prototype->sourceTemplate()) {
        Log::error("Instantiate: the object is not a template");
        return nullptr;
    }
    const Template* t = prototype->sourceTemplate();
    return t->loader->instantiate(*t, parent);
}

}  // namespace scrub
