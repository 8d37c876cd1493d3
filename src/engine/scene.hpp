#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/registry.hpp"

namespace scrub {

class SceneLoader;
struct PendingRef;

struct ComponentDesc {
    const ClassInfo* cls = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, FieldValue>> fields;
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position, rotation, scale{1, 1, 1};
    int parent = -1;  // index in the template's flat list
    std::vector<ComponentDesc> components;
};

// A parsed object tree; objects are in depth-first order with the root first.
struct Template {
    std::string name;
    std::string file;
    std::vector<ObjectDesc> objects;
    SceneLoader* loader = nullptr;
};

// Reads scene and template files. Everything is checked while loading, so building copies later
// cannot fail. On bad input the call returns false and error() holds one line naming the file,
// the object path and the field.
class SceneLoader {
public:
    explicit SceneLoader(World& w);
    ~SceneLoader();

    // Checks a picture or clip name; fills the reason when it is not usable.
    std::function<bool(FieldKind kind, const std::string& name, std::string& reason)> assetCheck;

    // Every *.json in the folder, named by file stem.
    bool loadTemplateDir(const std::string& dir);
    bool loadTemplateFile(const std::string& path);
    bool loadTemplateText(const std::string& name, const std::string& text, const std::string& fileLabel);
    // The scene: builds its objects into the world and wakes them.
    bool loadSceneFile(const std::string& path);
    bool loadSceneText(const std::string& text, const std::string& fileLabel);
    // A scene file, or a template file shown on its own under a "UI Root/Camera" made for it.
    bool loadSceneOrTemplateFile(const std::string& path);
    const std::string& error() const { return m_error; }

    const Template* find(const std::string& name) const;
    // The never-woken copy that stands for the template in scene references.
    GameObject* prototype(const Template& t);
    // A fresh copy under parent (the scene root when null), woken when its root is active.
    GameObject* instantiate(const Template& t, GameObject* parent);

private:
    bool checkDeferred(bool sceneKnown);
    bool fail(const std::string& line);
    GameObject* build(const Template& t, GameObject* parent, bool sceneRoot);

    World& m_world;
    std::map<std::string, std::unique_ptr<Template>> m_templates;
    std::map<std::string, std::string> m_rawTemplates;  // name -> file, for includes parsed on demand
    std::map<std::string, std::string> m_rawText;
    std::vector<std::string> m_including;
    std::vector<PendingRef> m_deferred;
    std::unique_ptr<Template> m_scene;
    std::map<const Template*, ObjRef> m_prototypes;
    ObjRef m_prototypeHolder;
    std::string m_error;
};

// A fresh copy of the template that prototype stands for.
GameObject* Instantiate(GameObject* prototype, GameObject* parent = nullptr);

}  // namespace scrub
