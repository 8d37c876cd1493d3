#pragma once
// Shared by the scene loader (scene.cpp) and the reader of a template's objects (scene_parse.cpp).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene.hpp"

namespace scrub {

// A reference whose target can only be checked once the scene or every template is known.
struct PendingRef {
    std::string where;  // "file: path: field"
    PathRef ref;
    const ClassInfo* needs = nullptr;  // component the target must carry
    std::string method;  // method the target must offer
    const ClassInfo* component = nullptr;  // the component named to offer it, if any
    ArgKind given = ArgKind::None;  // the argument the event hands over
};

namespace scene_detail {

struct LoadError {
    std::string line;
};

int resolveIn(const Template& t, int from, const std::string& path);
// Reads the object `root` and its children into t; a fault throws LoadError.
void readObjects(SceneLoader& loader, const std::function<bool(FieldKind, const std::string&, std::string&)>& assetCheck,
                 std::function<const Template*(const std::string&)> include, Template& t,
                 std::vector<PendingRef>& pending, const nlohmann::json& root);
void orderDepthFirst(Template& t);

}  // namespace scene_detail
}  // namespace scrub
