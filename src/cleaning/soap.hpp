#pragma once
#include "cleaning/contact_tool.hpp"

namespace scrub {

// The bar of soap, dragged itself: rubbed on "soap" it works up the lather there, and when the
// lather is full it hides and sends "EnablewashingItem" up to the washing scene.
class Soap final : public ContactTool {
    SCRUB_COMPONENT(Soap)
public:
    static constexpr float kStep = 0.005f;
    static constexpr float kFull = 0.999f;
    static constexpr const char* kTargetTag = "soap";

protected:
    const Rule& rule() const override;
};

}  // namespace scrub
