/*
 * Joins the game to the page's script in both directions. Calls going out wait for a frame, sync
 * files, fetch or open links through functions on Module; the page calls back through the exported
 * C functions, which run the stored page-hidden handler or queue a key press for the event loop.
 */
#ifdef __EMSCRIPTEN__
#include "backends/sdl/sdl_web.hpp"

#include <SDL.h>
#include <emscripten.h>

// Module.scrubNextFrame and Module.scrubSync come from src/app/web/pre.js.
EM_ASYNC_JS(int, scrub_wait_frame, (), { return await Module.scrubNextFrame(); });
// UTF8ToString makes a JavaScript string during the call, so the pointer need not outlive it.
EM_JS(void, scrub_open_link, (const char* url), { Module.scrubOpenLink(UTF8ToString(url)); });
EM_JS(void, scrub_fetch_later, (const char* url, const char* path),
      { Module.scrubFetchLater(UTF8ToString(url), UTF8ToString(path)); });

namespace scrub {
namespace {
std::function<void()> g_pageHidden;
}

bool webWaitFrame() { return scrub_wait_frame() != 0; }

void webSyncFiles() {
    EM_ASM({
        if (Module.scrubSync) Module.scrubSync();
    });
}

void webOnPageHidden(std::function<void()> handler) { g_pageHidden = std::move(handler); }

void webFetchLater(const std::string& url, const std::string& path) { scrub_fetch_later(url.c_str(), path.c_str()); }

Handed WebUrlOpener::open(const std::string& url, const Outcome&) {
    if (!isOpenableUrl(url)) return {false, false, "not a link the game opens"};
    std::string link = url;
    const std::string market = "market://details?";
    // Only the details form is rewritten, keeping everything after its question mark; other
    // market: links are refused below.
    if (link.rfind(market, 0) == 0) link = "https://play.google.com/store/apps/details?" + link.substr(market.size());
    else if (link.rfind("market:", 0) == 0) return {false, false, "a store link the browser has no page for"};
    scrub_open_link(link.c_str());
    return {true, false, ""};
}

}  // namespace scrub

// Called by the page script, between frames.
extern "C" {

EMSCRIPTEN_KEEPALIVE void scrub_web_page_hidden() {
    if (scrub::g_pageHidden) scrub::g_pageHidden();
}

// The browser's back gesture arrives as a history step; the game hears the back key.
EMSCRIPTEN_KEEPALIVE void scrub_web_back() {
    // SDL_PushEvent copies the event, so a local one will do.
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.state = SDL_PRESSED;
    ev.key.keysym.sym = SDLK_ESCAPE;
    ev.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&ev);
}
}
#endif
