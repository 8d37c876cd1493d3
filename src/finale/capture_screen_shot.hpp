#pragma once
#include <vector>

#include "engine/registry.hpp"
#include "finale/kept_picture_cue.hpp"

namespace scrub {

// The camera button: a flash, the buttons hidden and the logos shown while the gallery picture
// is taken, then everything back, and a small copy of the kept picture flying into a corner.
class CaptureScreenShot final : public Component {
    SCRUB_COMPONENT(CaptureScreenShot)
public:
    ObjRef cameraFlashObject;
    std::vector<ObjRef> buttons;
    ObjRef logos;
    // Optional: the cue that shows the picture was kept.
    Ref<KeptPictureCue> keptPicture;

    void CameraBtnClick();
    // 0.2 s after the tap: the flash goes and the picture is taken at the end of that frame.
    void SetCameraFlashOff();
    // 0.35 s after the tap.
    void EnableButtons();
};

}  // namespace scrub
