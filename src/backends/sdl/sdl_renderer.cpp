#include "backends/sdl/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

#include "backends/sdl/sdl_display.hpp"
#include "backends/sdl/sdl_renderer_parts.hpp"
#include "base/log.hpp"

namespace scrub {

using namespace renderer_parts;

namespace {

// Where GL itself is drawn by the CPU (no GPU device to render on), SDL's own software renderer
// costs several times less CPU per frame than the GL one and can show only the changed part of the
// window; it also draws exactly the pixels a headless run does. SCRUB_WINDOW_RENDERER=gl or
// =software chooses either way.
bool softwareWindow() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    const char* choice = std::getenv("SCRUB_WINDOW_RENDERER");
    if (choice && std::string_view(choice) == "software") return true;
    if (choice && (std::string_view(choice) == "gl" || std::string_view(choice) == "direct")) return false;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with("renderD")) return false;
    return true;
#endif
}

// WebGL answers each switch to a target texture with a round trip to the GPU process (it checks
// the framebuffer), which took most of a browser frame: there frames are drawn into the window.
// SCRUB_WINDOW_RENDERER=direct does the same with GL elsewhere.
bool directWindow() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    const char* choice = std::getenv("SCRUB_WINDOW_RENDERER");
    return choice && std::string_view(choice) == "direct";
#endif
}

// The software renderer's own surface: every frame is drawn into a frame texture instead, so it
// is never drawn on and needs no pixels beyond one.
SDL_Surface* rendererSurface() { return SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888); }

// Without a display SDL falls back to a video driver that shows nothing, and a window run would go
// on unseen for ever; such a driver counts only when SDL_VIDEODRIVER names it.
bool showsNothing() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (!current) return true;
    std::string driver = current;
    if (driver != "offscreen" && driver != "dummy" && driver != "evdev") return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string list = asked ? asked : "";
    for (std::size_t at = 0; at <= list.size();) {
        std::size_t end = std::min(list.find(',', at), list.size());
        if (SDL_strcasecmp(list.substr(at, end - at).c_str(), current) == 0) return false;
        at = end + 1;
    }
    return true;
}

}  // namespace

SdlRenderer::SdlRenderer(std::string assetsRoot, std::string firstFrameRasters)
    : m_root(std::move(assetsRoot)),
      m_jobs(std::make_unique<JobPool>(JobPool::suggestedThreads(8), SDL_TLSCleanup)),
      m_firstFrameFile(std::move(firstFrameRasters)) {
    // SDL works out what the processor can do at its first need, unguarded; a thread that asks
    // while another is at it can see no vector units, and its pictures and sounds then convert
    // differently or not at all. So it is asked here, before any worker starts.
    SDL_SIMDGetAlignment();
    // The first frame waits for its rasters, so they go before the checks.
    startRememberedRasters();
    probeAllPictures();
}

std::unique_ptr<SdlRenderer> SdlRenderer::createWindow(const std::string& assetsRoot, std::string* error,
                                                       const std::string& firstFrameRasters, int width, int height) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(assetsRoot, firstFrameRasters));
    auto fail = [&](const char* what) -> std::unique_ptr<SdlRenderer> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    std::string noDisplay;
    if (!chooseVideoDrivers(noDisplay)) {
        if (error) *error = noDisplay;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string named = chosenDisplays();
        return fail(named.empty() ? "cannot start video" : ("no display: " + named + " cannot be opened").c_str());
    }
    r->m_videoInit = true;
    if (showsNothing()) {
        if (error) *error = "no display: set DISPLAY or use --headless";
        return nullptr;
    }
    r->m_window = SDL_CreateWindow("Scrubtopia2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->m_window) return fail("cannot create window");
    if (softwareWindow()) {
        // The window's pixels are copied straight to the display, not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r->m_surface = rendererSurface();
        if (r->m_surface) r->m_renderer = SDL_CreateSoftwareRenderer(r->m_surface);
        r->m_software = r->m_renderer != nullptr;
    }
    if (!r->m_renderer)
        r->m_renderer = SDL_CreateRenderer(
            r->m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r->m_renderer)
        r->m_renderer = SDL_CreateRenderer(r->m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r->m_renderer) return fail("cannot create renderer");
    if (!r->m_software) r->m_direct = directWindow();
    int w = 0, h = 0;
    r->outputSize(w, h);
    r->m_view = ScreenView::fit(w, h);
    if (!r->setUp(error)) return nullptr;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(const std::string& assetsRoot, std::string* error,
                                                          const std::string& firstFrameRasters, int width, int height) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(assetsRoot, firstFrameRasters));
    r->m_view = ScreenView::fit(width, height);
    r->m_surface = rendererSurface();
    if (r->m_surface) r->m_renderer = SDL_CreateSoftwareRenderer(r->m_surface);
    if (!r->m_renderer) {
        if (error) *error = std::string("cannot create offscreen renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (!r->setUp(error)) return nullptr;
    return r;
}

bool SdlRenderer::makeFrames(std::string* error) {
    // A window drawn by the CPU keeps the picture shown in its own surface: one frame is enough,
    // updated in place or drawn whole from a clear. GL shows from one while drawing the next.
    for (auto*& frame : m_frames) {
        if (frame || (m_software && &frame != &m_frames[0])) continue;
        frame = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_view.outW,
                                  m_view.outH);
        if (!frame) {
            if (error) *error = std::string("cannot create frame texture: ") + SDL_GetError();
            return false;
        }
        SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    }
    return true;
}

SDL_Texture* SdlRenderer::drawTarget() const { return m_direct && !m_keeping ? nullptr : m_frames[m_drawing]; }

void SdlRenderer::freeFrames() {
    for (auto*& frame : m_frames) destroy(frame);
    m_finished = -1;
    m_drawing = 0;
    m_shownSurface = nullptr;
    if (m_scaled) SDL_FreeSurface(m_scaled);
    m_scaled = nullptr;
}

bool SdlRenderer::setOutputSize(int w, int h) {
    ScreenView v = ScreenView::fit(w, h);
    if (w <= 0 || h <= 0 || m_inFrame || v == m_view) return false;
    freeFrames();
    m_view = v;
    if (!m_direct && !makeFrames(nullptr)) Log::error(std::string("cannot make the frames anew: ") + SDL_GetError());
    return true;
}

void SdlRenderer::outputSize(int& w, int& h) const {
    w = h = 0;
    if (m_window && m_software) SDL_GetWindowSizeInPixels(m_window, &w, &h);
    else if (m_window && SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0) w = 0;
    if (w <= 0 || h <= 0) {
        w = m_view.outW;
        h = m_view.outH;
    }
}

bool SdlRenderer::followWindow() {
    if (!m_window) return false;
    int w = 0, h = 0;
    outputSize(w, h);
    return setOutputSize(w, h);
}

Quad SdlRenderer::onOutput(const Quad& q) const {
    const float s = m_view.scale;
    return {q.cx * s + m_view.offX, q.cy * s + m_view.offY, q.w * s, q.h * s, q.rotation};
}

PixelRect SdlRenderer::onOutput(const PixelRect& r) const {
    if (m_view.scale == 1 && m_view.offX == 0 && m_view.offY == 0) return r;
    const float s = m_view.scale;
    int x0 = std::max(0, int(std::floor(float(r.x) * s + m_view.offX)));
    int y0 = std::max(0, int(std::floor(float(r.y) * s + m_view.offY)));
    int x1 = std::min(m_view.outW, int(std::ceil(float(r.x + r.w) * s + m_view.offX)));
    int y1 = std::min(m_view.outH, int(std::ceil(float(r.y + r.h) * s + m_view.offY)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool SdlRenderer::setUp(std::string* error) {
    // Drawn into the window, the frames are made only when one is to be kept.
    if (!m_direct && !makeFrames(error)) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        m_largestTexture = std::min(info.max_texture_width, info.max_texture_height);
    m_ttfInit = TTF_Init() == 0;
    namespace fs = std::filesystem;
    const fs::path candidates[] = {
        fs::path(m_root) / "fonts" / "DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        fs::path(m_root) / "fonts" / "DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const auto& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(c, ec)) {
            m_fontPath = c.string();
            break;
        }
    }
    return true;
}

SdlRenderer::~SdlRenderer() {
    // No worker may still be rasterising while SDL goes away.
    m_jobs.reset();
    for (auto& [name, p] : m_pictures) {
        destroy(p.png);
        destroyAll(p.pngSized);
        for (auto& [size, raster] : p.rasters) {
            destroyAll(raster.sized);
            destroy(raster.texture);
        }
        destroy(p.part.texture);
    }
    for (auto& [key, t] : m_texts) destroy(t.texture);
    for (auto& [size, f] : m_fonts) TTF_CloseFont(f);
    if (m_ttfInit) TTF_Quit();
    for (auto*& frame : m_frames) destroy(frame);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_scaled) SDL_FreeSurface(m_scaled);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderer::setFontPath(const std::string& path) {
    for (auto& [key, t] : m_texts) release(t.texture);
    m_texts.clear();
    for (auto& [size, f] : m_fonts) TTF_CloseFont(f);
    m_fonts.clear();
    m_fontPath = path;
    m_fontFailed = false;
}

void SdlRenderer::beginFrame(Color clear) {
    m_inFrame = true;
    m_keeping = m_direct && m_keepNext && makeFrames(nullptr);
    m_keepNext = false;
    SDL_SetRenderTarget(m_renderer, drawTarget());
    clipTo(nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    if (!drawTarget() || m_view.barred()) {
        // A clear covers the whole output, the bars beside the picture too.
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        SDL_SetRenderDrawColor(m_renderer, to8(clear.r), to8(clear.g), to8(clear.b), 255);
        PixelRect all = onOutput(PixelRect{0, 0, m_view.width, m_view.height});
        SDL_Rect fill{all.x, all.y, all.w, all.h};
        SDL_RenderFillRect(m_renderer, &fill);
        return;
    }
    SDL_SetRenderDrawColor(m_renderer, to8(clear.r), to8(clear.g), to8(clear.b), 255);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::setClip(const ClipRect* clip) {
    // In a frame that updates part of the screen nothing may reach past that part.
    ClipRect cut, mapped;
    if (clip) {
        Vec2 a = m_view.toOutput({clip->x0, clip->y0}), b = m_view.toOutput({clip->x1, clip->y1});
        mapped = {a.x, a.y, b.x, b.y};
        clip = &mapped;
    }
    if (m_updating) {
        cut = clip ? clip->cut(m_updateArea) : m_updateArea;
        clip = &cut;
    }
    if (!clip) {
        clipTo(nullptr);
        return;
    }
    // In output pixels from here.
    int x0 = static_cast<int>(std::floor(clip->x0)), y0 = static_cast<int>(std::floor(clip->y0));
    int x1 = static_cast<int>(std::ceil(clip->x1)), y1 = static_cast<int>(std::ceil(clip->y1));
    // An empty rectangle would read as "no clip"; one pixel off the screen cuts everything.
    SDL_Rect r = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    clipTo(&r);
}

void SdlRenderer::clipTo(const SDL_Rect* r) {
    m_clipped = r != nullptr;
    if (r) m_clip = {r->x, r->y, r->w, r->h};
    SDL_RenderSetClipRect(m_renderer, r);
}

int SdlRenderer::updateAreas() const {
    // Each area is one more pass over the calls; GL shows a frame whole anyway, so one area
    // there.
    return m_surface ? kMostUpdateAreas : 1;
}

bool SdlRenderer::beginUpdate(const PixelRect* areas, int n, Color clear) {
    // Drawn into the window, nothing is left of the last frame to update.
    if (!(m_window || m_updates) || m_direct || m_finished < 0 || m_inFrame || n < 1 || n > updateAreas()) return false;
    m_inFrame = true;
    m_drawing = m_finished;
    SDL_SetRenderTarget(m_renderer, m_frames[m_drawing]);
    m_updating = true;
    m_areas.clear();
    for (int i = 0; i < n; ++i) m_areas.push_back(onOutput(areas[i]));
    m_area = 0;
    m_clear = clear;
    startArea();
    return true;
}

void SdlRenderer::startArea() {
    const PixelRect& area = m_areas[m_area];
    SDL_Rect r{area.x, area.y, area.w, area.h};
    m_updateArea = {float(area.x), float(area.y), float(area.x + area.w), float(area.y + area.h)};
    clipTo(&r);
    // Filled rather than cleared: a clear may ignore the clip rectangle.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, to8(m_clear.r), to8(m_clear.g), to8(m_clear.b), 255);
    SDL_RenderFillRect(m_renderer, &r);
}

void SdlRenderer::nextUpdateArea() {
    if (!m_updating || m_area + 1 >= m_areas.size()) return;
    ++m_area;
    startArea();
}

void SdlRenderer::endFrame() {
    if (!m_inFrame) return;
    m_inFrame = false;
    if (!m_updating) m_areas.assign(1, PixelRect{0, 0, m_view.outW, m_view.outH});
    m_updating = false;
    clipTo(nullptr);
    if (m_direct && !m_keeping) {
        m_held = false;
        SDL_RenderPresent(m_renderer);
    } else {
        m_keeping = false;
        m_held = true;
        m_finished = m_drawing;
        if (m_frames[m_drawing ^ 1]) m_drawing ^= 1;
        if (m_software) presentSoftware(m_areas);
        else present();
    }
    if (!m_firstFrameDone) finishFirstFrame();
    if (++m_frame % kEvictEveryFrames == 0) evictUnused();
}

void SdlRenderer::presentSoftware(const std::vector<PixelRect>& areas) {
    if (!m_window || m_finished < 0 || m_inFrame) return;
    SDL_Surface* out = SDL_GetWindowSurface(m_window);
    if (!out || SDL_MUSTLOCK(out)) return;
    SDL_SetRenderTarget(m_renderer, m_frames[m_finished]);
    // A window surface made anew (the window was resized) holds nothing yet.
    bool fresh = out != m_shownSurface || out->w != m_shownW || out->h != m_shownH;
    m_shownSurface = out;
    m_shownW = out->w;
    m_shownH = out->h;
    if (out->w == m_view.outW && out->h == m_view.outH) {
        // Pixel for pixel: only the changed parts are copied and sent to the display.
        SDL_Rect changed[kMostUpdateAreas];
        int n = 0;
        for (const PixelRect& a : areas) {
            if (n == kMostUpdateAreas) break;
            changed[n++] = fresh ? SDL_Rect{0, 0, out->w, out->h} : SDL_Rect{a.x, a.y, a.w, a.h};
            if (fresh) break;
        }
        int sent = 0;
        for (int i = 0; i < n; ++i) {
            const SDL_Rect& c = changed[i];
            auto* at = static_cast<Uint8*>(out->pixels) + c.y * out->pitch + c.x * out->format->BytesPerPixel;
            if (SDL_RenderReadPixels(m_renderer, &c, out->format->format, at, out->pitch) == 0) changed[sent++] = c;
        }
        if (sent > 0) SDL_UpdateWindowSurfaceRects(m_window, changed, sent);
    } else {
        // The window changed size since the frame was drawn: stretched until the next one.
        const int fw = m_view.outW, fh = m_view.outH;
        if (m_scaled && (m_scaled->format->format != out->format->format || m_scaled->w != fw || m_scaled->h != fh)) {
            SDL_FreeSurface(m_scaled);
            m_scaled = nullptr;
        }
        if (!m_scaled) m_scaled = SDL_CreateRGBSurfaceWithFormat(0, fw, fh, 32, out->format->format);
        if (m_scaled && SDL_RenderReadPixels(m_renderer, nullptr, m_scaled->format->format, m_scaled->pixels,
                                             m_scaled->pitch) == 0) {
            SDL_SoftStretchLinear(m_scaled, nullptr, out, nullptr);
            SDL_UpdateWindowSurface(m_window);
        }
    }
    SDL_SetRenderTarget(m_renderer, nullptr);
}

bool SdlRenderer::present() {
    if (m_finished < 0 || !m_held) return false;
    if (m_software) {
        presentSoftware({PixelRect{0, 0, m_view.outW, m_view.outH}});
        return true;
    }
    if (m_window && m_finished >= 0 && !m_inFrame) {
        SDL_SetRenderTarget(m_renderer, nullptr);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        // The frame covers the window pixel for pixel: no bars to clear, and nothing to filter (a
        // software GL samples several times faster without). Otherwise the window was resized
        // since it was drawn.
        bool exact = w == m_view.outW && h == m_view.outH;
        if (!exact) {
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
            SDL_RenderClear(m_renderer);
        }
        SDL_SetTextureScaleMode(m_frames[m_finished], exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(m_frames[m_finished], SDL_BLENDMODE_NONE);
        SDL_RenderCopy(m_renderer, m_frames[m_finished], nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
    }
    return true;
}

void SdlRenderer::contentsLost(bool everyTexture) {
    m_finished = -1;
    m_held = false;
    m_shownSurface = nullptr;
    if (everyTexture) dropTextures();
}

void SdlRenderer::dropTextures() {
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        Picture& p = it->second;
        destroyAll(p.pngSized);
        for (auto& [size, raster] : p.rasters) {
            destroyAll(raster.sized);
            destroy(raster.texture);
        }
        p.rasters.clear();
        destroy(p.part.texture);
        p.partAt = {};
        // A PNG is read again when next drawn; an SVG is rasterised again from what was read.
        if (p.png) {
            destroy(p.png);
            it = m_pictures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, t] : m_texts) destroy(t.texture);
    m_texts.clear();
    m_cachedBytes = 0;
    for (auto*& frame : m_frames) destroy(frame);
    if (!m_direct && !makeFrames(nullptr)) Log::error(std::string("cannot make the frames anew: ") + SDL_GetError());
}

bool SdlRenderer::keepFrame() {
    if (!m_direct) return false;
    m_keepNext = true;
    return true;
}

Image SdlRenderer::capture() {
    Image img;
    if (m_finished < 0 || !m_held) return img;
    // The one frame is being drawn: the last finished one is what the window shows.
    if (m_inFrame && m_software && !m_frames[1]) return windowPixels(m_view.outW, m_view.outH);
    img.width = m_view.outW;
    img.height = m_view.outH;
    img.rgb.resize(std::size_t(img.width) * std::size_t(img.height) * 3);
    SDL_SetRenderTarget(m_renderer, m_frames[m_finished]);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, img.rgb.data(), img.width * 3) != 0)
        img = Image{};
    SDL_SetRenderTarget(m_renderer, m_inFrame ? drawTarget() : nullptr);
    return img;
}

void SdlRenderer::screenSize(int& w, int& h) const { outputSize(w, h); }

Image SdlRenderer::windowPixels(int w, int h) {
    Image img;
    SDL_Surface* out = m_window ? SDL_GetWindowSurface(m_window) : nullptr;
    if (!out || out->w != w || out->h != h || SDL_MUSTLOCK(out)) return img;
    img.width = w;
    img.height = h;
    img.rgb.resize(std::size_t(w) * h * 3);
    if (SDL_ConvertPixels(w, h, out->format->format, out->pixels, out->pitch, SDL_PIXELFORMAT_RGB24, img.rgb.data(),
                          w * 3) != 0)
        img = Image{};
    return img;
}

Image SdlRenderer::captureScreen() {
    if (!m_window) return capture();
    Image img;
    if (m_finished < 0 || !m_held) return img;
    int w = 0, h = 0;
    screenSize(w, h);
    if (w <= 0 || h <= 0) return img;
    if (m_software) {
        // The window's own pixels, as last sent to the display in whole.
        present();
        img = windowPixels(w, h);
        if (m_inFrame) SDL_SetRenderTarget(m_renderer, m_frames[m_drawing]);
        return img;
    }
    // Draw the finished frame into the window's back buffer again, as it was shown, and read the
    // whole output.
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_SetTextureBlendMode(m_frames[m_finished], SDL_BLENDMODE_NONE);
    SDL_RenderCopy(m_renderer, m_frames[m_finished], nullptr, nullptr);
    img.width = w;
    img.height = h;
    img.rgb.resize(std::size_t(w) * h * 3);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, img.rgb.data(), w * 3) != 0) img = Image{};
    SDL_SetRenderTarget(m_renderer, m_inFrame ? drawTarget() : nullptr);
    return img;
}

Vec2 SdlRenderer::windowToVirtual(Vec2 pos) const {
    if (!m_window) return m_view.toVirtual(pos);
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    outputSize(ow, oh);
    if (ww <= 0 || wh <= 0) return m_view.toVirtual(pos);
    // Output pixels differ from window units on high-DPI displays. The window's size now, which
    // the frame about to be laid out follows.
    Vec2 px{pos.x * ow / float(ww), pos.y * oh / float(wh)};
    return ScreenView::fit(ow, oh).toVirtual(px);
}

Vec2 SdlRenderer::normalisedToVirtual(Vec2 n) const {
    if (!m_window) return m_view.toVirtual({n.x * m_view.outW, n.y * m_view.outH});
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    return windowToVirtual({n.x * ww, n.y * wh});
}

}  // namespace scrub
