#pragma once
#include "core/singleton.hpp"

namespace scrub {

// Captures the screen at the end of the frame, keeps it as "Scrubtopia2.png" in the data folder
// (each share replaces it) and offers it through the share sheet with a short text.
class NativeShareTest final : public Singleton<NativeShareTest> {
    SCRUB_COMPONENT(NativeShareTest)
public:
    static constexpr const char* kFileName = "Scrubtopia2.png";

    // The capture-and-share routine; the caller starts it.
    Routine TakeSSAndShare();
    // Starts TakeSSAndShare on this component.
    void OnShare();
};

}  // namespace scrub
