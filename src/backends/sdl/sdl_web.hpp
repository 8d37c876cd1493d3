#pragma once
// Browser glue of the WebAssembly build; these exist only when compiled with emscripten.
#ifdef __EMSCRIPTEN__
#include <functional>
#include <string>

#include "engine/world_services.hpp"

namespace scrub {

// Links open through the browser: https: in a new tab, mailto: in the mail program, and market:
// (no browser handles it) as the store's web page.
class WebUrlOpener final : public UrlOpener {
public:
    Handed open(const std::string& url, const Outcome& later) override;
};

// Hands control back to the browser until its next display refresh (the frame loop stays a loop).
// True when the game stood still meanwhile (the phone was held upright): that time is no game time.
bool webWaitFrame();
// Copies the data folder to IndexedDB, in the background; calls made meanwhile are coalesced.
void webSyncFiles();
// Runs when the page is hidden or closed, while the frame loop is not running; nullptr clears it.
void webOnPageHidden(std::function<void()> handler);
// Fetches url once the first frame is shown and writes it to path in the file system, whole
// (SdlAudio::fetchLater: the music comes after the first frame).
void webFetchLater(const std::string& url, const std::string& path);

}  // namespace scrub
#endif
