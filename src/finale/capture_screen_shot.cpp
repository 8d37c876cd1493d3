/*
 * Runs the camera button as a timed sequence: the tap sets the scene up, and two delayed calls by
 * name take the picture and restore the buttons.
 */
#include "finale/capture_screen_shot.hpp"

#include "core/sound_manager.hpp"
#include "finale/capture_gallery_screenshot.hpp"

namespace scrub {

namespace {
void setActive(const ObjRef& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void CaptureScreenShot::CameraBtnClick() {
    if (auto* s = SoundManager::Instance()) s->PlayCameraSound();
    setActive(cameraFlashObject, true);
    setActive(logos, true);
    for (auto& b : buttons) setActive(b, false);
    Invoke("SetCameraFlashOff", 0.2);
    // Must stay later than the 0.2 s call, or the buttons would be back before the picture is
    // taken.
    Invoke("EnableButtons", 0.35);
}

void CaptureScreenShot::SetCameraFlashOff() {
    setActive(cameraFlashObject, false);
    if (auto* g = CaptureGalleryScreenshot::Instance()) g->TakeScreenshot();
}

void CaptureScreenShot::EnableButtons() {
    for (auto& b : buttons) setActive(b, true);
    setActive(logos, false);
}

}  // namespace scrub
