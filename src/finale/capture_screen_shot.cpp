/*
 * Runs the camera button on two timers set by the tap: at 0.2 s the flash goes off and the picture
 * is requested, at 0.35 s the buttons return. The second timer does not depend on the first, so
 * the buttons come back even without a gallery.
 */
#include "finale/capture_screen_shot.hpp"

#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "finale/capture_gallery_screenshot.hpp"

namespace scrub {

namespace {
void setActive(const ObjRef& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void CaptureScreenShot::CameraBtnClick() {
    if (auto* s = managers(world()).sound()) s->PlayCameraSound();
    setActive(cameraFlashObject, true);
    setActive(logos, true);
    for (auto& b : buttons) setActive(b, false);
    // A copy still flying would be in the new picture.
    if (KeptPictureCue* cue = keptPicture.get()) cue->Hide();
    Invoke("SetCameraFlashOff", 0.2);
    Invoke("EnableButtons", 0.35);
}

void CaptureScreenShot::SetCameraFlashOff() {
    setActive(cameraFlashObject, false);
    auto* g = managers(world()).gallery();
    if (!g) return;
    // Called after the save, when this component may be gone, so it is found again by id.
    g->TakeScreenshot([id = id()](const Image& shot) {
        auto* me = static_cast<CaptureScreenShot*>(lookupComponent(id));
        if (KeptPictureCue* cue = me ? me->keptPicture.get() : nullptr) cue->Show(shot);
    });
}

void CaptureScreenShot::EnableButtons() {
    for (auto& b : buttons) setActive(b, true);
    setActive(logos, false);
    // FinalScene has a method of this name, which restarts a rating offer that was waiting for the
    // buttons.
    gameObject().SendMessageUpwards("ButtonsShown");
}

}  // namespace scrub
