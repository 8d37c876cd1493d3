#pragma once
#include <cstdint>
#include <memory>

#include "engine/registry.hpp"

namespace scrub {

class ParticleEmitter;

// Draws the particle effect on its object at a chosen render queue, in front of or behind the
// panels' widgets (queue 3000 sits at widget depth 0, each step one depth).
class SetRenderQueue final : public Component {
    SCRUB_COMPONENT(SetRenderQueue)
public:
    std::int32_t renderQueue = 0;

    // The effect's own drawing settings, copied from what it drew with before.
    struct Material {
        std::int32_t renderQueue = 3000;
    };
    const Material* material() const { return mMat.get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Material> mMat;
    Ref<ParticleEmitter> ren;
};

}  // namespace scrub
