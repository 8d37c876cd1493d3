#pragma once
#include <functional>
#include <string>

#include "core/singleton.hpp"
#include "engine/render.hpp"

namespace scrub {

// Names the gallery picture ("Scrubtopia2 yyyy-MM-dd_HH-mm-ss" in the album "Scrubtopia2") and
// has the screen saved into the gallery at the end of the frame.
class CaptureGalleryScreenshot final : public Singleton<CaptureGalleryScreenshot> {
    SCRUB_COMPONENT(CaptureGalleryScreenshot)
public:
    // What is called with the picture once the gallery has kept it.
    using Kept = std::function<void(const Image&)>;
    void TakeScreenshot();
    void TakeScreenshot(Kept kept);
    // The gallery's completion events.
    void ScreenshotSaved();
    void ImageSaved();

    // The file-name stem for a wall-clock time (seconds since the epoch, shown as local time).
    static std::string StemFor(std::int64_t epochSeconds);

protected:
    // First frame: subscribes to the gallery's events.
    void Start() override;
    void OnDestroy() override;

private:
    // The save-to-gallery routine: captures the whole screen once this frame has been drawn.
    Routine SaveScreenshotToGallery(std::string stem, std::string album, Kept kept);
    int m_screenshotToken = 0;
    int m_imageToken = 0;
};

}  // namespace scrub
