/*
 * Turns JSON scenes and templates into flat lists of object descriptions, and those into live
 * objects in the world. A text is depth-checked and parsed, readObjects fills a Template and a
 * list of references to verify, relative paths become indices into the list, and build() creates
 * the objects. References to templates or by absolute path wait in m_deferred until
 * checkDeferred() can settle them. Templates have to be loaded before the scene that includes
 * them, because a scene looks up only finished ones. The loading functions return false on failure
 * and leave the reason in m_error.
 */
#include "engine/scene.hpp"

#include "engine/scene_detail.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/log.hpp"
#include "base/safe_input.hpp"
#include "engine/world.hpp"

namespace scrub {
namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace scene_detail;

namespace {

// Bounds the recursion loadTemplateText -> readObjects -> loadTemplateText: with 16 templates
// being read at once, the include of a 17th is refused.
constexpr std::size_t kMaxIncludeDepth = 16;

// False for any status but Ok, a file over kMaxDataFileBytes included. The reason in why is
// dropped; callers report only that the path cannot be read.
bool readFile(const std::string& path, std::string& out) {
    std::string why;
    return readRegularFile(path, kMaxDataFileBytes, out, why) == ReadStatus::Ok;
}

// The depth is checked before parsing: the parsers below recurse once per level.
bool parseJson(const std::string& text, const std::string& fileLabel, json& j, std::string& error) {
    std::string where;
    if (!checkJsonDepth(text, kMaxJsonDepth, where)) {
        error = fileLabel + ": " + where;
        return false;
    }
    // json::parse throws on bad syntax; it is turned into a false return here, so callers deal
    // with one kind of failure.
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        error = fileLabel + ": not valid JSON: " + e.what();
        return false;
    }
    return true;
}

}  // namespace

SceneLoader::SceneLoader(World& w) : m_world(w) {}
SceneLoader::~SceneLoader() = default;

// Returns false whatever the line, so a loader can end with "return fail(...)". A later call
// replaces the earlier message.
bool SceneLoader::fail(const std::string& line) {
    m_error = line;
    return false;
}

// Null when no template of that name has finished loading; one still being read is not found,
// since it is stored only at the end of loadTemplateText.
const Template* SceneLoader::find(const std::string& name) const {
    auto it = m_templates.find(name);
    return it == m_templates.end() ? nullptr : it->second.get();
}

namespace {

// Scans the whole flat list, as objects know their parent but not their children. Among siblings
// with the same name the first in the list wins; -1 when there is none.
int childByName(const Template& t, int parent, const std::string& name) {
    for (std::size_t i = 0; i < t.objects.size(); ++i)
        if (t.objects[i].parent == parent && t.objects[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

namespace scene_detail {

// Walks the path one segment at a time from object `from`, giving an index or -1. Empty segments
// and "." are skipped, so "" gives `from` itself and "a//b" equals "a/b"; ".." has no special
// meaning and is looked up as a name.
int resolveIn(const Template& t, int from, const std::string& path) {
    int cur = from;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        std::string seg = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        // Going past size() ends the loop after the last segment: for "a/b", pos runs 0, 2, 4 and
        // 4 > 3 stops it.
        pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (seg.empty() || seg == ".") continue;
        cur = childByName(t, cur, seg);
        if (cur < 0) return -1;
    }
    return cur;
}

}  // namespace scene_detail

namespace {

// Replaces relative paths in a field's value with object indices, descending into lists and
// events. Paths start at the template's root (object 0), not at the object that holds the field.
// Throws LoadError when the path leads nowhere.
void resolveRelative(const Template& t, FieldValue& fv, const std::string& where) {
    auto fix = [&](PathRef& r) {
        // Null, absolute and template references carry no relative path and pass through; so does
        // one already fixed, since its path is cleared below.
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

// Path of object i for error lines, built from the object upwards. A nameless root is left out, so
// in a scene the result reads "UI Root/Camera" with no leading slash.
std::string descPath(const Template& t, int i) {
    std::string p;
    for (int k = i; k > 0 || (k == 0 && !t.objects[0].name.empty()); k = t.objects[k].parent) {
        p = t.objects[k].name + (p.empty() ? "" : "/" + p);
        if (k == 0) break;
    }
    return p;
}

// Empty when the object can serve the reference, else what is wrong, as the end of an error line.
std::string check(const ObjectDesc& d, const PendingRef& p) {
    // A subclass of the needed class counts too. nth is zero-based: with two matching components
    // #0 and #1 exist, and nth = 2 is an error.
    if (p.needs) {
        std::size_t has = 0;
        for (auto& c : d.components) has += c.cls->isA(*p.needs) ? 1 : 0;
        if (!has) return "has no " + p.needs->name() + " component";
        if (p.ref.nth >= has)
            return "has " + std::to_string(has) + " " + p.needs->name() + " component" + (has == 1 ? "" : "s") +
                   ", none at #" + std::to_string(p.ref.nth) + " (the first is #0)";
    }
    // Without a method name this is a plain object or component reference, and the test above was
    // all it needs.
    if (p.method.empty()) return {};
    std::vector<const ComponentDesc*> offering;
    bool hasNamed = false;
    // Gathers the components that offer the method, limited to the named class if there is one.
    // hasNamed tells a missing component from one that merely lacks the method, so the message can
    // say which.
    for (auto& c : d.components) {
        if (p.component && !c.cls->isA(*p.component)) continue;
        hasNamed = true;
        if (c.cls->method(p.method)) offering.push_back(&c);
    }
    if (p.component && !hasNamed) return "has no " + p.component->name() + " component";
    if (offering.empty())
        return p.component ? "has no method '" + p.method + "' on its " + p.component->name() + " component"
                           : "has no component with a method '" + p.method + "'";
    // Without a component name the choice would be ambiguous, so it is refused. With a name, the
    // first match is the one whose signature is checked below.
    if (!p.component && offering.size() > 1) {
        std::string names;
        for (auto* c : offering) names += (names.empty() ? "" : ", ") + c->cls->name();
        return "offers '" + p.method + "' on several components (" + names + "): name one with \"component\"";
    }
    const MethodInfo* m = offering.front()->cls->method(p.method);
    if (m->param == ArgKind::None && p.given != ArgKind::None)
        return offering.front()->cls->name() + "." + p.method + " takes no argument";
    // An object argument must be written out; for the other kinds a missing argument passes,
    // because the next test looks only at arguments that were given.
    if (m->param == ArgKind::Object && p.given != ArgKind::Object)
        return offering.front()->cls->name() + "." + p.method + " needs an object argument ({\"object\": path})";
    // An Int fits a Float parameter, so 3 may stand for 3.0; a Float given to an Int parameter is
    // an error.
    if (m->param != ArgKind::None && p.given != ArgKind::None && p.given != m->param &&
        !(m->param == ArgKind::Float && p.given == ArgKind::Int))
        return offering.front()->cls->name() + "." + p.method + " takes " + argKindName(m->param) + ", not " +
               argKindName(p.given);
    return {};
}

}  // namespace

// Reads one template, loading those it includes first by calling itself. A name already loaded
// succeeds at once and its new text is ignored, so the first text under a name stays.
bool SceneLoader::loadTemplateText(const std::string& name, const std::string& text, const std::string& fileLabel) {
    if (find(name)) return true;
    // m_including holds the chain being read. If a includes b and b includes a, the second a is
    // not yet in m_templates, and this test is what ends the loop.
    if (std::find(m_including.begin(), m_including.end(), name) != m_including.end())
        return fail(fileLabel + ": include: template '" + name + "' includes itself");
    if (m_including.size() >= kMaxIncludeDepth)
        return fail(fileLabel + ": include: templates nested deeper than " + std::to_string(kMaxIncludeDepth));
    json j;
    if (std::string error; !parseJson(text, fileLabel, j, error)) return fail(error);
    auto t = std::make_unique<Template>();
    t->name = name;
    t->file = fileLabel;
    t->loader = this;
    std::vector<PendingRef> pending;
    m_including.push_back(name);
    try {
        readObjects(
            *this, assetCheck,
            [this](const std::string& inc) -> const Template* {
                if (const Template* have = find(inc)) return have;
                // The include may be a file whose turn has not come yet; its raw text was stored
                // beforehand, so it is loaded now, out of order.
                auto raw = m_rawText.find(inc);
                if (raw == m_rawText.end()) {
                    m_error = "no template named '" + inc + "'";
                    return nullptr;
                }
                std::string label = m_rawTemplates[inc];
                // Throwing carries the inner template's message through readObjects to the catch
                // below, so the error still names the file that is wrong.
                if (!loadTemplateText(inc, raw->second, label)) throw LoadError{m_error};
                return find(inc);
            },
            *t, pending, j);
        for (std::size_t i = 0; i < t->objects.size(); ++i)
            for (auto& c : t->objects[i].components)
                for (auto& [fi, fv] : c.fields)
                    resolveRelative(
                        *t, fv,
                        t->file + ": " + descPath(*t, static_cast<int>(i)) + ": " + c.cls->name() + "." + fi->name);
        orderDepthFirst(*t);
        // Each target is looked up again by path, after orderDepthFirst, so the index is valid for
        // the list as it now stands.
        for (auto& pr : pending) {
            if (pr.ref.relative.empty()) continue;
            int idx = resolveIn(*t, 0, pr.ref.relative);
            if (idx < 0) continue;
            if (std::string why = check(t->objects[idx], pr); !why.empty())
                throw LoadError{pr.where + ": '" + pr.ref.relative + "' " + why};
        }
    } catch (const LoadError& e) {
        // The name has to come off the chain on failure as well, or a later attempt to load it
        // would be reported as including itself.
        m_including.pop_back();
        return fail(e.line);
    }
    m_including.pop_back();
    // References to templates or absolute paths may point at things not loaded yet, so they wait
    // for checkDeferred. They are queued only once the template itself has passed.
    for (auto& pr : pending)
        if (pr.ref.relative.empty() && !pr.ref.null) m_deferred.push_back(std::move(pr));
    // Stored last, so find() never hands out a half-read template. The Template stays at its heap
    // address, which m_prototypes uses as its key.
    m_templates[name] = std::move(t);
    return true;
}

// The file's stem is the template's name: "ui/shop.json" becomes "shop". Its template and absolute
// references stay in m_deferred until a later checkDeferred.
bool SceneLoader::loadTemplateFile(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) return fail(path + ": cannot be read");
    std::string name = fs::path(path).stem().string();
    m_rawTemplates[name] = path;
    m_rawText[name] = text;
    return loadTemplateText(name, text, path);
}

// Loads the .json files directly in dir, in two passes: all texts are read first, so that a
// template can include one that sorts after it.
bool SceneLoader::loadTemplateDir(const std::string& dir) {
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path().string());
    if (ec) return fail(dir + ": cannot be read: " + ec.message());
    // Directory order is unspecified; sorting makes the load order, and the error reported first,
    // the same on each run.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::string text;
        if (!readFile(f, text)) return fail(f + ": cannot be read");
        std::string name = fs::path(f).stem().string();
        m_rawTemplates[name] = f;
        m_rawText[name] = text;
    }
    for (auto& f : files)
        if (!loadTemplateText(fs::path(f).stem().string(), m_rawText[fs::path(f).stem().string()], f)) return false;
    // No scene needs to exist yet: template references are settled now, while absolute paths are
    // kept for the scene.
    return checkDeferred(false);
}

// Settles the waiting references, keeping only absolute paths that have no scene to be looked up
// in. The first failure returns at once and leaves m_deferred as it was.
bool SceneLoader::checkDeferred(bool sceneKnown) {
    std::vector<PendingRef> keep;
    for (auto& pr : m_deferred) {
        if (!pr.ref.templ.empty()) {
            const Template* t = find(pr.ref.templ);
            if (!t) return fail(pr.where + ": no template named '" + pr.ref.templ + "'");
            // A template reference stands for the template's root object, so only object 0 has to
            // offer the component or method.
            if (std::string why = check(t->objects[0], pr); !why.empty())
                return fail(pr.where + ": template '" + pr.ref.templ + "' " + why);
            for (auto& c : t->objects[0].components)
                if (c.cls->abstract())
                    return fail(pr.where + ": template '" + pr.ref.templ + "' holds an abstract " + c.cls->name() +
                                " and is only there to be included");
            continue;
        }
        if (!pr.ref.absolute.empty()) {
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

// Shows either kind of file: a top-level "objects" key marks a scene; anything else is loaded as a
// template and put into a small scene built around it.
bool SceneLoader::loadSceneOrTemplateFile(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) return fail(path + ": cannot be read");
    json j;
    if (std::string error; !parseJson(text, path, j, error)) return fail(error);
    if (j.is_object() && j.contains("objects")) return loadSceneText(text, path);
    // Its own name, so a file beside the panels with a panel's stem does not meet that panel.
    const std::string name = "(shown) " + fs::path(path).stem().string();
    if (!loadTemplateText(name, text, path)) return false;
    // json::array makes each list of children explicit; bare braces around a single element can be
    // taken for something other than a list.
    json camera = {{"name", "Camera"}, {"tag", "Camera"}, {"children", json::array({{{"include", name}}})}};
    json scene = {{"objects", json::array({{{"name", "UI Root"}, {"children", json::array({camera})}}})}};
    // Going back through text sends the made-up scene through the same checks as one read from a
    // file, with errors labelled by the real path.
    return loadSceneText(scene.dump(), path);
}

// Reads, checks and builds a scene. "objects" is the only key allowed at the top, so a misspelt
// key is reported instead of being ignored.
bool SceneLoader::loadSceneText(const std::string& text, const std::string& fileLabel) {
    json j;
    if (std::string error; !parseJson(text, fileLabel, j, error)) return fail(error);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        return fail(fileLabel + ": expected {\"objects\": [...]}");
    for (auto& [k, v] : j.items())
        if (k != "objects") return fail(fileLabel + ": unknown key '" + k + "'");
    // A nameless object 0 is put above the scene's objects, so readObjects can read it like a
    // template; build() lets the world's own root take its place.
    json rootJ = {{"name", ""}, {"children", j["objects"]}};
    auto t = std::make_unique<Template>();
    t->name = "scene";
    t->file = fileLabel;
    t->loader = this;
    std::vector<PendingRef> pending;
    try {
        readObjects(
            *this, assetCheck,
            [this](const std::string& inc) -> const Template* {
                // Unlike in a template, an include here is not loaded on demand: the template must
                // be finished already.
                const Template* have = find(inc);
                if (!have) m_error = "no template named '" + inc + "'";
                return have;
            },
            *t, pending, rootJ);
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
                m_deferred.push_back(pr);
            }
        }
    } catch (const LoadError& e) {
        return fail(e.line);
    }
    // Set before checkDeferred, which looks up the templates' absolute paths in m_scene. Building
    // comes last, so a reference that fails there stops the scene before any of its objects are
    // created.
    m_scene = std::move(t);
    if (!checkDeferred(true)) return false;
    build(*m_scene, &m_world.root(), true);
    return true;
}

namespace {
// Turns a stored reference into a live object while build() sets fields. It refers to build's own
// `created` list, so it must not outlive that call. A template reference yields the template's
// switched-off prototype, made on first use.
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
// Runs the whenUnset hook of each field the description leaves out, from the component's class up
// through its bases. Fields are matched by the address of their FieldInfo, not by name. It comes
// after the given fields are set, so a hook can rely on them.
void applyUnset(const ComponentDesc& cd, Component& c) {
    for (const ClassInfo* k = cd.cls; k; k = k->base())
        for (const FieldInfo& f : k->fields) {
            if (!f.whenUnset) continue;
            bool given = std::any_of(cd.fields.begin(), cd.fields.end(), [&f](auto& e) { return e.first == &f; });
            if (!given) f.whenUnset(c);
        }
}
}  // namespace

// Creates the described objects in two passes: first objects and components, then field values, so
// a reference may point to an object later in the list. Parents must come before their children,
// as created[d.parent] is read while creating. Returns the world's root for a scene, else the new
// top object.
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
        // Tops hang directly under `parent`: a template has one, object 0; a scene has one for
        // each child of its nameless root. With "", "UI Root" (parent 0) and "Camera" (parent 1),
        // only "UI Root" is a top.
        bool top = i == 0 || (sceneRoot && d.parent == 0);
        GameObject* p = top ? parent : created[static_cast<std::size_t>(d.parent)];
        GameObject* o = m_world.createObject(d.name, p);
        o->m_tag = d.tag;
        o->localPosition = d.position;
        o->localRotation = d.rotation;
        o->localScale = d.scale;
        // Built switched off, so nothing wakes before every field is set.
        o->m_activeSelf = top ? false : d.active;
        o->m_activeInHierarchy = false;
        if (top) tops.push_back(i);
        // Components are added in description order; the second pass pairs them with their
        // descriptions by position k.
        for (auto& cd : d.components) {
            Component* c = o->addComponent(*cd.cls);
            c->m_enabled = cd.enabled;
        }
        created[i] = o;
    }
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
    if (!sceneRoot) root->m_template = &t;
    // Only now do the tops get their described state. Children have had their own flag since
    // creation, but stayed off in the hierarchy under a top that was off.
    for (std::size_t i : tops) created[i]->SetActive(t.objects[i].active);
    return root;
}

// The one shared object that stands for a template in references, built on first request and built
// again if the remembered one is gone.
GameObject* SceneLoader::prototype(const Template& t) {
    auto it = m_prototypes.find(&t);
    if (it != m_prototypes.end())
        if (GameObject* o = it->second.get()) return o;
    GameObject* holder = m_prototypeHolder.get();
    if (!holder) {
        holder = m_world.createObject("(templates)");
        // Switched off before anything is put under it, so prototypes stay inactive in the
        // hierarchy even when their own top is switched on.
        holder->SetActive(false);
        m_prototypeHolder = holder;
    }
    GameObject* o = build(t, holder, false);
    m_prototypes[&t] = o;
    return o;
}

// Builds afresh from the description instead of copying the prototype, so changes made to the
// prototype at run time do not carry over. A null parent means the world's root.
GameObject* SceneLoader::instantiate(const Template& t, GameObject* parent) {
    return build(t, parent ? parent : &m_world.root(), false);
}

// Makes a new object from the template that `prototype` came from. A null object, or one without a
// source template, is logged and gives null, so callers must check the result. The template's
// loader does the building and must still be alive.
GameObject* Instantiate(GameObject* prototype, GameObject* parent) {
    if (!prototype || !prototype->sourceTemplate()) {
        Log::error("Instantiate: the object is not a template");
        return nullptr;
    }
    const Template* t = prototype->sourceTemplate();
    return t->loader->instantiate(*t, parent);
}

}  // namespace scrub
