/*
 * Turns the JSON of a scene or template into a Template's flat object list. A recursive parser
 * appends each object, links it to its parent by index, and checks component fields against the
 * registered classes. An include copies another template's list to the end and moves the indices
 * in it along. Object paths are kept as written and filed in a pending list, since their targets
 * may not exist yet. A fault throws LoadError and leaves the list half filled. Objects added
 * inside an included copy land out of depth-first order, so the reordering step belongs after
 * reading and before indices are kept elsewhere.
 */
#include "engine/scene_detail.hpp"

#include <limits>

#include "base/safe_input.hpp"

namespace scrub {
namespace scene_detail {
using json = nlohmann::json;

namespace {

// Keeps an error on one short line: text over 40 characters is cut to 37 plus three dots, so a
// whole subtree given by mistake does not flood the message.
std::string shown(const json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

float num(const json& j) { return j.get<float>(); }

// A single number fills x and y but not z, which comes from def, as it does for a two-element
// list. With def {1, 1, 1}, 2 gives {2, 2, 1} and [2, 3] gives {2, 3, 1}. v is written only once
// the input has passed, so a false return leaves it as it was.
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

// Text carries two hex digits per channel, a list carries plain numbers that are taken as they
// are, without scaling or clamping. So "#ff8000" and [1, 0.502, 0] mean nearly the same colour.
bool parseColor(const json& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Reads the two digits at the given offset into 0..1: "80" becomes 8, then 8 * 16 + 0 =
        // 128, then 128 / 255 = 0.502. The length test above keeps at + 1 inside the text.
        auto hex = [&](int at, float& out) {
            unsigned v = 0;
            for (int k = 0; k < 2; ++k) {
                char ch = s[at + k];
                v <<= 4;
                if (ch >= '0' && ch <= '9') v |= unsigned(ch - '0');
                else if (ch >= 'a' && ch <= 'f') v |= unsigned(ch - 'a' + 10);
                else if (ch >= 'A' && ch <= 'F') v |= unsigned(ch - 'A' + 10);
                else return false;
            }
            out = v / 255.f;
            return true;
        };
        c = {};
        // Offset 0 is the '#', so the channels start at 1, 3, 5 and 7. Without the last pair alpha
        // keeps the default of Color. A bad digit stops the chain with c partly written, so c must
        // not be used after a false return.
        return hex(1, c.r) && hex(3, c.g) && hex(5, c.b) && (s.size() == 7 || hex(7, c.a));
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    c = {num(j[0]), num(j[1]), num(j[2]), j.size() == 4 ? num(j[3]) : 1.f};
    return true;
}

const char* kindName(FieldKind k) {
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

// The first character picks the kind of path: "@Door" names a template, "/UI/Door" is absolute and
// keeps its slash, the rest is relative. Empty text becomes ".". Nothing is looked up here; null
// is cleared to tell a written path from a JSON null.
PathRef parsePath(const std::string& s) {
    PathRef r;
    r.null = false;
    if (!s.empty() && s[0] == '@') r.templ = s.substr(1);
    else if (!s.empty() && s[0] == '/') r.absolute = s;
    else r.relative = s.empty() ? "." : s;
    return r;
}

// "path#n" names the nth component of the field's type on the object at path; cuts "#n" off.
bool componentIndex(std::string& written, std::size_t& nth) {
    // "Door#2" leaves "Door" in written and 2 in nth. Without '#' both stay untouched, so the
    // caller sets nth to 0 beforehand. A lone "#1" leaves an empty path, which parsePath then
    // reads as ".".
    const std::size_t hash = written.rfind('#');
    if (hash == std::string::npos) return true;
    const std::string digits = written.substr(hash + 1);
    // At most three digits and nothing else, so stoi below can neither throw nor overflow.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    nth = static_cast<std::size_t>(std::stoi(digits));
    written.resize(hash);
    return true;
}

// State for one reading of one template. The references are borrowed and must outlive the parser.
// Since t.objects grows during reading, objects are passed between methods by index, and a
// reference into the list must not be held across a call that may append.
struct Parser {
    SceneLoader& loader;
    const std::function<bool(FieldKind, const std::string&, std::string&)>& assetCheck;
    std::function<const Template*(const std::string&)> include;
    Template& t;
    std::vector<PendingRef>& pending;
    int current = -1;  // index of the object whose components are being read

    // Never returns, so callers go on as if the checked condition holds. t.file must be set before
    // parsing, because it starts every message.
    [[noreturn]] void error(const std::string& path, const std::string& what) const {
        throw LoadError{t.file + ": " + (path.empty() ? "(root)" : path) + ": " + what};
    }

    // Converts one JSON value to the type the field declares. For a list field it calls itself per
    // item with elem set, which makes the same FieldInfo read as a single value and ends the
    // recursion. The label grows along the way, so a fault in the third item reads
    // "Type.field[2]".
    void value(const json& j, const FieldInfo& fi, bool elem, FieldValue& out, const std::string& path,
               const std::string& label) {
        auto bad = [&]() {
            // Adds " list" only when the list itself was expected; for a bad item the message
            // names the plain kind.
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
                // JSON numbers with a fraction or exponent are floats to the library, so 3.0 is
                // refused here although its value is whole.
                if (!j.is_number_integer()) bad();
                auto v = j.get<long long>();
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                    error(path, label + ": " + shown(j) + " does not fit a 32-bit integer");
                out.v = static_cast<std::int32_t>(v);
                return;
            }
            case FieldKind::Float:
                if (!j.is_number()) bad();
                out.v = j.get<float>();
                return;
            case FieldKind::Text:
                if (!j.is_string()) bad();
                out.v = j.get<std::string>();
                return;
            case FieldKind::Enum: {
                if (!j.is_string()) bad();
                // The file gives the member's name, and what gets stored is its number as a 32-bit
                // integer. Renaming a member therefore breaks files that use the old name.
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
                // Null is a valid "no object" and is not filed as pending, so no target is looked
                // for.
                if (j.is_null()) {
                    out.v = PathRef{};
                    return;
                }
                if (!j.is_string()) bad();
                std::string written = j.get<std::string>();
                std::size_t nth = 0;
                // Only component fields understand "#n". In a plain object field the '#' stays
                // part of the path.
                if (fi.kind == FieldKind::Component && !componentIndex(written, nth))
                    error(path, label + ": '" + j.get<std::string>() + "': after '#' comes the component's number");
                PathRef r = parsePath(written);
                r.nth = nth;
                // The target may be an object further down, in another template or in the scene,
                // so only the spelling is checked now. The pending entry holds its own copy of the
                // reference, plus the full location text, because the parser is gone when it gets
                // checked.
                pending.push_back({t.file + ": " + path + ": " + label,
                                   r,
                                   fi.kind == FieldKind::Component ? fi.componentClass() : nullptr,
                                   {}});
                out.v = r;
                return;
            }
            case FieldKind::Picture:
            case FieldKind::Clip: {
                // Null and empty text both end up as an empty name, meaning no asset, and skip the
                // check below. Without an assetCheck callback names are accepted unchecked.
                if (j.is_null()) {
                    out.v = std::string();
                    return;
                }
                if (!j.is_string()) bad();
                std::string name = j.get<std::string>();
                std::string why;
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
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["target"].is_string() ||
            !e["method"].is_string())
            error(path, at + ": expected {\"target\": path, \"method\": name, \"arg\": value}, got " + shown(e));
        // Refuses unknown keys so that a misspelt "arg" is reported instead of the event running
        // without its argument.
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
            // The order matters: integers also count as numbers, so the integer test must precede
            // the general one. As a result 3 is passed as Int and 3.0 as Float, which the target
            // method's parameter has to suit.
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
                    // An index rather than a path, and nothing pending, since this object is
                    // already in t. The index follows the object when lists are joined: sender 2
                    // of a template included at offset 5 becomes 7. It relies on current being set
                    // by components() or applySet().
                    ev.argObject.index = current;
                } else {
                    ev.argObject = parsePath(p);
                    pending.push_back({t.file + ": " + path + ": " + at + ".arg", ev.argObject, nullptr, {}});
                }
                given = ArgKind::Object;
            } else if (!a.is_null()) error(path, at + ".arg: expected a boolean, number, text or {\"object\": path}");
        }
        PendingRef pr{t.file + ": " + path + ": " + at, ev.target, nullptr, ev.method};
        // Set after the braces because these two members come after the method; a named component
        // narrows which one has to offer it.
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
            // A lone number is a turn about z, so 90 gives {0, 0, 90}. It has to be caught before
            // parseVec3, which would put it into x and y.
            if (v.is_number()) d.rotation = {0, 0, v.get<float>()};
            else if (!parseVec3(v, d.rotation, {})) error(path, "rotation: expected degrees or [x, y, z]");
        } else if (k == "scale") {
            if (!parseVec3(v, d.scale, {1, 1, 1})) error(path, "scale: expected a number or [x, y, z]");
        } else {
            return false;
        }
        return true;
    }

    // Appends one object and, through children(), its subtree. The prefix is the parent's path and
    // serves error messages only; the link that counts is the parent index, -1 for the root.
    void object(const json& j, int parent, const std::string& prefix) {
        if (!j.is_object()) error(prefix, "expected an object entry, got " + shown(j));
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        std::string path = prefix.empty() ? name : prefix + "/" + name;
        // Tested before the name is required, because an include without one keeps the name of the
        // template's root.
        if (j.contains("include")) {
            includeEntry(j, parent, path);
            return;
        }
        if (!j.contains("name") || !j["name"].is_string()) error(prefix, "object entry without a \"name\" text");
        // The object takes its place before its children are read, so a parent's index is always
        // lower than theirs.
        int index = static_cast<int>(t.objects.size());
        t.objects.push_back({});
        {
            // The reference lives only in this block: reading children appends to t.objects and
            // may move its storage. Afterwards the object is reached through index.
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

    // Reads the "components" list onto the object at index. With adding set, as beside an include,
    // an entry may take over an abstract component the template left open instead of being
    // appended.
    void components(const json& j, int index, const std::string& path, bool adding = false) {
        if (j.contains("components")) {
            const json& comps = j["components"];
            if (!comps.is_array()) error(path, "components: expected a list");
            // event() uses current to resolve "." as the sender, so it must name this object while
            // the fields are read and be put back afterwards.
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
                // Looks for an abstract component that this type derives from; with several, the
                // last one wins. Once taken over, the slot has a concrete class and no longer
                // matches, so a second derived entry is appended. The pointer stays good because
                // value() adds no objects or components.
                if (adding)
                    for (auto& have : t.objects[index].components)
                        if (have.cls->abstract() && cls->isA(*have.cls)) given = &have;
                ComponentDesc& cd = given ? *given : fresh;
                // Changes only the class of a taken-over slot. Its enabled flag and the fields set
                // by the template stay unless this entry overrides them.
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
                    // Matters for a taken-over slot: its earlier value is replaced, so a field
                    // appears once in the list. A fresh component has no earlier value, since a
                    // parsed JSON object holds each key once.
                    auto same = std::find_if(cd.fields.begin(), cd.fields.end(), [fi](auto& f) { return f.first == fi; });
                    if (same != cd.fields.end()) same->second = std::move(fv);
                    else cd.fields.emplace_back(fi, std::move(fv));
                }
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
        // The copy's root lands here, and its object i at offset + i. With 4 objects already in t,
        // a copied object with parent 2 gets parent 6, while the copy's root takes the including
        // parent. This needs the source list's indices to match its own order.
        int offset = static_cast<int>(t.objects.size());
        for (std::size_t i = 0; i < src->objects.size(); ++i) {
            // A copy by value, so overrides here do not leak into the template or its other
            // includes.
            ObjectDesc d = src->objects[i];
            d.parent = i == 0 ? parent : d.parent + offset;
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
        if (j.contains("set")) applySet(j["set"], offset, inc, path);
        // Additions come after the template's own components and children, in the order written.
        components(j, offset, path, true);
        // Checking the root is enough, as components() refuses abstract types at other indices and
        // nested includes passed this same check when they were read. It must come after
        // components(), which is where the open slot gets filled.
        for (auto& c : t.objects[offset].components)
            if (c.cls->abstract())
                error(path, "include: " + inc + " holds an abstract " + c.cls->name() +
                                ": give a component of a kind derived from it beside the include");
        if (j.contains("children")) children(j["children"], offset, path);
        if (j.contains("add")) {
            const json& add = j["add"];
            if (!add.is_object()) error(path, "add: expected {\"Child/Path\": [objects], ...}, got " + shown(add));
            for (auto& [at, objs] : add.items()) {
                // Searched in t from the copy's root, after "children" were read, so the path can
                // also lead to an object added just above. The root itself is refused; its
                // additions go under "children".
                int target = resolveIn(t, offset, at);
                if (target < 0 || at.empty() || at == ".")
                    error(path, "add." + at + ": no object '" + at + "' in " + inc);
                // The new objects go to the end of t.objects, so target and other indices stay
                // valid, but they may now sit far from their parent. orderDepthFirst() repairs
                // that.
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
            auto slash = key.rfind('/');
            std::string objPath = slash == std::string::npos ? "" : key.substr(0, slash);
            std::string leaf = slash == std::string::npos ? key : key.substr(slash + 1);
            auto dot = leaf.find('.');
            // Needs a child path. For the root, "active" and the like are written beside
            // "include", so a bare own key falls through to the error below.
            if (dot == std::string::npos && !objPath.empty() && isOwnKey(leaf)) {
                int target = resolveIn(t, root, objPath);
                if (target < 0) error(path, label + ": no object '" + objPath + "' in " + inc);
                own.push_back({target, leaf, label, &v});
                continue;
            }
            if (dot == std::string::npos || dot == 0 || dot + 1 == leaf.size())
                error(path,
                      label + ": expected \"Type.field\", \"Child/Path/Type.field\" or \"Child/Path/" + kOwnKeys + "\"");
            std::string type = leaf.substr(0, dot), fieldName = leaf.substr(dot + 1);
            int target = objPath.empty() ? root : resolveIn(t, root, objPath);
            if (target < 0) error(path, label + ": no object '" + objPath + "' in " + inc);
            const ClassInfo* cls = Registry::find(type);
            if (!cls) error(path, label + ": unknown component type '" + type + "'");
            ComponentDesc* cd = nullptr;
            for (auto& c : t.objects[target].components) {
                // The named type may be a base class of the actual component. Two matches are an
                // error, because the key has no way to say which one is meant.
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
            // Looked up on the component's actual class, not the type in the key, so a key written
            // with a base type can still set a derived field.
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
                // The result can be ignored because isOwnKey() let only keys known to placement()
                // through. A key added to one of them must go into the other and into kOwnKeys, or
                // it would be dropped without a message.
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

    // Moves object indices inside a value after its objects were copied to a position offset
    // places further on.
    static void shift(FieldValue& fv, int offset) {
        remap(fv, [offset](int i) { return i + offset; });
    }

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
};

}  // namespace

// Expects t.objects to be empty, so that the root gets index 0; the rule for abstract components
// and orderDepthFirst() both rely on that. After a LoadError t and pending may hold partial
// results.
void readObjects(SceneLoader& loader, const std::function<bool(FieldKind, const std::string&, std::string&)>& assetCheck,
                 std::function<const Template*(const std::string&)> include, Template& t,
                 std::vector<PendingRef>& pending, const json& root) {
    Parser p{loader, assetCheck, std::move(include), t, pending};
    p.object(root, -1, "");
}

// Objects added inside an included copy were read after the copy: put the list back in
// depth-first order, so a copy is built (and numbered) as if it had been written out whole.
void orderDepthFirst(Template& t) {
    const int n = static_cast<int>(t.objects.size());
    std::vector<std::vector<int>> kids(static_cast<std::size_t>(n));
    bool ordered = true;
    for (int i = 1; i < n; ++i) {
        // Filled in rising index order, so siblings keep the order in which they were read.
        kids[static_cast<std::size_t>(t.objects[static_cast<std::size_t>(i)].parent)].push_back(i);
        ordered = ordered && t.objects[static_cast<std::size_t>(i)].parent < i;
    }
    std::vector<int> order, stack{0};
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        order.push_back(i);
        auto& k = kids[static_cast<std::size_t>(i)];
        // Pushed in reverse, so the first child is popped first and its whole subtree comes before
        // the next sibling.
        for (auto it = k.rbegin(); it != k.rend(); ++it) stack.push_back(*it);
    }
    std::vector<int> to(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The inverse of order: order gives the old index for a new place, to gives the new place
        // for an old index. Parents and references hold old indices, so they need the second.
        to[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
        ordered = ordered && order[static_cast<std::size_t>(i)] == i;
    }
    // The usual case when nothing was added inside a copy; the indices are already right.
    if (ordered) return;
    std::vector<ObjectDesc> sorted;
    sorted.reserve(t.objects.size());
    for (int i : order) sorted.push_back(std::move(t.objects[static_cast<std::size_t>(i)]));
    auto map = [&to](int i) { return to[static_cast<std::size_t>(i)]; };
    // Runs after all objects have moved, as it changes their contents and not their places. The
    // root's -1 is not mapped, since it is no index. Parents, field references and event arguments
    // must all be renumbered together, or some would point at whatever now sits at the old index.
    for (auto& d : sorted) {
        if (d.parent >= 0) d.parent = map(d.parent);
        for (auto& c : d.components)
            for (auto& [fi, fv] : c.fields) Parser::remap(fv, map);
    }
    t.objects = std::move(sorted);
}

}  // namespace scene_detail
}  // namespace scrub
