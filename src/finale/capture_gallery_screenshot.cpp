/*
 * Takes a picture of the screen and puts it in the gallery. TakeScreenshot() fixes the name and
 * starts a coroutine that waits for the frame to be drawn, reads it and calls
 * Services::saveToGallery(). A successful save raises the two gallery events subscribed to in
 * Start(), and then the caller's callback gets the picture.
 */
#include "finale/capture_gallery_screenshot.hpp"

#include "base/log.hpp"
#include "consent/constants.hpp"
#include "engine/screen.hpp"
#include "engine/world_services.hpp"

namespace scrub {

// The time goes down to the second, so two pictures asked for within the same second get the same
// stem.
std::string CaptureGalleryScreenshot::StemFor(std::int64_t epochSeconds) {
    return std::string(Constants::GAME_NAME) + " " + formatLocalTime(epochSeconds, "%Y-%m-%d_%H-%M-%S");
}

void CaptureGalleryScreenshot::Start() {
    Services& s = world().services;
    // The handlers hold the component's id rather than a pointer and look it up when the event
    // comes, so one that is gone is skipped.
    m_screenshotToken = s.screenshotSaved.add([id = id()] {
        if (auto* c = static_cast<CaptureGalleryScreenshot*>(lookupComponent(id))) c->ScreenshotSaved();
    });
    m_imageToken = s.imageSaved.add([id = id()] {
        if (auto* c = static_cast<CaptureGalleryScreenshot*>(lookupComponent(id))) c->ImageSaved();
    });
}

// A token of 0 means not subscribed, as when Start() has not run.
void CaptureGalleryScreenshot::OnDestroy() {
    Services& s = world().services;
    if (m_screenshotToken) s.screenshotSaved.remove(m_screenshotToken);
    if (m_imageToken) s.imageSaved.remove(m_imageToken);
    m_screenshotToken = m_imageToken = 0;
    Singleton<CaptureGalleryScreenshot>::OnDestroy();
}

void CaptureGalleryScreenshot::TakeScreenshot() { TakeScreenshot(nullptr); }

void CaptureGalleryScreenshot::TakeScreenshot(Kept kept) {
    std::string stem = StemFor(world().services.wallClock());
    StartCoroutine(SaveScreenshotToGallery(std::move(stem), Constants::GAME_NAME, std::move(kept)));
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the wait.
Routine CaptureGalleryScreenshot::SaveScreenshotToGallery(std::string stem, std::string album, Kept kept) {
    // The frame is requested before the wait and read after it; read earlier, the pixels would not
    // be those of this frame.
    Screen(world()).RequestFrame();
    co_await EndOfFrame();
    Image shot = Screen(world()).ReadPixels();
    if (shot.empty()) {
        Log::error("CaptureGalleryScreenshot: the screen could not be read; no picture saved");
        co_return;
    }
    // The callback may be empty, and it is not called when the screen could not be read or the
    // save failed.
    if (world().services.saveToGallery(shot, album, stem) && kept) kept(shot);
}

void CaptureGalleryScreenshot::ScreenshotSaved() { Log::info("Screenshot finished saving"); }
void CaptureGalleryScreenshot::ImageSaved() { Log::info("Finished saving Image"); }

}  // namespace scrub
