#pragma once
#include "cleaning/contact_tool.hpp"

namespace scrub {

// The towel, dragged itself: rubbed on "waterDrops" it dries them; when they are gone it hides and
// sends "EnablewashingItem". Its bar moves slower than the drops go, and plays no part in the end.
// It makes no sound and has no particles.
class Towel final : public ContactTool {
    SCRUB_COMPONENT(Towel)
public:
    static constexpr float kStep = 0.01f;
    static constexpr float kBarStep = 0.0045f;
    static constexpr float kDry = 0.001f;
    static constexpr const char* kTargetTag = "waterDrops";

protected:
    const Rule& rule() const override;
};

}  // namespace scrub
