#include "platform/sdl/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/sdl/sdl_display.hpp"

namespace scrub {

namespace {

constexpr int kMaxRaster = 2048;
// Caches drop what has not been drawn for this many frames, so scale animations and changing
// texts do not pile up textures.
constexpr std::uint64_t kEvictAfterFrames = 300;
constexpr std::uint64_t kEvictEveryFrames = 120;
// Copies of a picture at the sizes it is drawn at; a size animation replaces the oldest.
constexpr std::size_t kSizedCopiesPerPicture = 4;
constexpr int kMostUpdateAreas = 8;
// The caches of pictures and texts hold at most this many screens' pixels beyond what the frame
// being drawn uses: what the last screen drew goes first when the next one needs room.
constexpr int kCachedScreens = 3;

Uint8 to8(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.f)); }

bool finite(const Quad& q) {
    return std::isfinite(q.cx) && std::isfinite(q.cy) && std::isfinite(q.w) && std::isfinite(q.h) &&
           std::isfinite(q.rotation);
}

bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Reads a plain number with an optional "px" suffix; other units are left to the rasteriser.
std::optional<float> pixelLength(const std::string& v) {
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    if (end == v.c_str()) return std::nullopt;
    std::string rest(end);
    if (!(rest.empty() || rest == "px") || !(f > 0)) return std::nullopt;
    return f;
}

std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (!startsWord || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        std::size_t close = tag.find(tag[i], i + 1);
        if (close == std::string::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

std::optional<std::string> svgRootTag(const std::string& data) {
    std::size_t start = data.find("<svg");
    if (start == std::string::npos) return std::nullopt;
    std::size_t end = data.find('>', start);
    if (end == std::string::npos) return std::nullopt;
    return data.substr(start, end - start);
}

// The tag without the named attribute, wherever it stands in it.
std::string withoutAttribute(std::string tag, const std::string& name) {
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1])) || i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        std::size_t close = tag.find(tag[i], i + 1);
        if (close == std::string::npos) return tag;
        tag.erase(at, close + 1 - at);
        at = at > 0 ? at - 1 : 0;
    }
    return tag;
}

// A float's value as text that reads back as the same float; whole numbers stay whole.
std::string numberText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// The SVG's own size from its root element's width and height, when they are in pixels.
bool svgOwnSize(const std::string& tag, int& w, int& h) {
    auto ws = attribute(tag, "width"), hs = attribute(tag, "height");
    if (!ws || !hs) return false;
    auto wf = pixelLength(*ws), hf = pixelLength(*hs);
    if (!wf || !hf) return false;
    w = static_cast<int>(std::ceil(*wf));
    h = static_cast<int>(std::ceil(*hf));
    return true;
}

// Whether every pixel is fully opaque; such pictures (backgrounds) are copied without blending
// when drawn at full alpha, which the software renderer does several times faster.
bool fullyOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) return false;
    }
    return true;
}

void* const kOpaque = reinterpret_cast<void*>(1);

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

SDL_Texture* textureFrom(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    bool opaque = t && fullyOpaque(s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureUserData(t, opaque ? kOpaque : nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Where a worker leaves the surface it made; whatever is left in it is freed with the last owner.
std::shared_ptr<SDL_Surface*> surfaceSlot() {
    return std::shared_ptr<SDL_Surface*>(new SDL_Surface*(nullptr), [](SDL_Surface** s) {
        if (*s) SDL_FreeSurface(*s);
        delete s;
    });
}

// The software renderer's own surface: every frame is drawn into a frame texture instead, so it
// is never drawn on and needs no pixels beyond one.
SDL_Surface* rendererSurface() { return SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888); }

void destroy(SDL_Texture*& t) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
}

std::size_t bytesOf(SDL_Texture* t) {
    int w = 0, h = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
    return std::size_t(w) * std::size_t(h) * 4;
}

}  // namespace

std::size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    for (int v : {k.size, k.wrap, k.align, k.points}) h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
}

int SdlRenderer::rasterSize(float needed) {
    if (!(needed >= 1)) return 16;
    if (needed >= kMaxRaster) return kMaxRaster;
    auto n = static_cast<unsigned>(std::ceil(needed));
    // Coarser steps for bigger rasters keep over-sampling near 1/8 while bounding the sizes cached.
    unsigned step = std::max(16u, std::bit_ceil(n) / 8u);
    unsigned size = (n + step - 1) / step * step;
    return static_cast<int>(std::min<unsigned>(size, kMaxRaster));
}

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

bool SdlRenderer::outsideClip(float cx, float cy, float hx, float hy) const {
    // Rounding and filtering reach a pixel or two past the exact edges.
    constexpr float margin = 3;
    if (!m_clipped) return false;
    return cx + hx + margin <= float(m_clip.x) || cx - hx - margin >= float(m_clip.x + m_clip.w) ||
           cy + hy + margin <= float(m_clip.y) || cy - hy - margin >= float(m_clip.y + m_clip.h);
}

namespace {
// Half the width and height of the box around a w x h rectangle turned by deg about its centre.
void turnedHalfSize(float w, float h, float deg, float& hx, float& hy) {
    float rad = deg * 3.14159265358979f / 180.f;
    float cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    hx = (w * cs + h * sn) / 2;
    hy = (w * sn + h * cs) / 2;
}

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

void SdlRenderer::evictUnused() {
    auto sweep = [&](auto& cache, auto&& also) {
        for (auto it = cache.begin(); it != cache.end();) {
            also(it->second);
            if (it->second.lastUsed + kEvictAfterFrames < m_frame) {
                release(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    auto nothing = [](auto&) {};
    for (auto& [name, p] : m_pictures) {
        for (auto it = p.rasters.begin(); it != p.rasters.end();) {
            Raster& r = it->second;
            sweep(r.sized, nothing);
            if (r.texture && r.lastUsed + kEvictAfterFrames < m_frame) release(r.texture);
            it = r.texture || !r.sized.empty() ? std::next(it) : p.rasters.erase(it);
        }
        sweep(p.pngSized, nothing);
        if (p.part.texture && p.part.lastUsed + kEvictAfterFrames < m_frame) release(p.part.texture);
        if (p.pendingPart && p.pendingPart->queued + kEvictAfterFrames < m_frame) p.pendingPart.reset();
        // Prepared and then not drawn (a clip cut the call away): not kept waiting for ever.
        for (auto it = p.pendingRasters.begin(); it != p.pendingRasters.end();)
            it = it->second.queued + kEvictAfterFrames < m_frame ? p.pendingRasters.erase(it) : std::next(it);
    }
    sweep(m_texts, nothing);
}

void SdlRenderer::destroyAll(SizedCopies& copies) {
    for (auto& [key, c] : copies) release(c.texture);
    copies.clear();
}

SdlRenderer::Picture& SdlRenderer::picture(const std::string& name) {
    auto found = m_pictures.find(name);
    if (found != m_pictures.end()) return found->second;
    Picture& p = m_pictures[name];
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path svg = fs::path(m_root) / "art" / (name + ".svg");
    fs::path png = fs::path(m_root) / "art" / (name + ".png");
    const std::string prefix = "picture '" + name + "': ";
    if (auto pending = m_pendingProbes.find(name); pending != m_pendingProbes.end()) {
        JobPool::finish(pending->second.job);
        static_cast<SvgProbe&>(p) = std::move(*pending->second.probe);
        m_pendingProbes.erase(pending);
        adoptRememberedRasters(name, p);
        return p;
    }
    if (fs::is_regular_file(svg, ec)) {
        static_cast<SvgProbe&>(p) = probeSvg(svg, prefix);
        adoptRememberedRasters(name, p);
        return p;
    }
    if (fs::is_regular_file(png, ec)) {
        SDL_Surface* s = IMG_Load(png.string().c_str());
        if (!s) {
            p.error = prefix + "cannot be read: " + IMG_GetError();
            return p;
        }
        p.width = s->w;
        p.height = s->h;
        p.png = counted(textureFrom(m_renderer, s));
        p.ok = p.png != nullptr;
        if (!p.ok) p.error = prefix + "cannot be read: " + SDL_GetError();
        return p;
    }
    p.error = prefix + "file not found";
    return p;
}

SdlRenderer::SvgProbe SdlRenderer::probeSvg(const std::filesystem::path& svg, const std::string& prefix) {
    SvgProbe p;
    p.svg = true;
    if (!readFile(svg, p.svgData)) {
        p.error = prefix + "cannot be read: cannot open " + svg.string();
        return p;
    }
    // SDL_image leaks when handed a document without a size, so those are turned away first.
    auto root = svgRootTag(p.svgData);
    if (!root) {
        p.error = prefix + "cannot be read: no <svg> element";
        return p;
    }
    if (!attribute(*root, "viewBox") && !(attribute(*root, "width") && attribute(*root, "height"))) {
        p.error = prefix + "cannot be read: the <svg> element gives no size";
        return p;
    }
    // A small rasterisation proves the file parses; the natural size needs a full one only when
    // the root element does not state it in pixels.
    SDL_RWops* rw = SDL_RWFromConstMem(p.svgData.data(), int(p.svgData.size()));
    SDL_Surface* probe = IMG_LoadSizedSVG_RW(rw, 16, 0);
    SDL_RWclose(rw);
    if (!probe) {
        p.error = prefix + "cannot be read: " + IMG_GetError();
        return p;
    }
    SDL_FreeSurface(probe);
    if (!svgOwnSize(*root, p.width, p.height)) {
        rw = SDL_RWFromConstMem(p.svgData.data(), int(p.svgData.size()));
        SDL_Surface* natural = IMG_LoadSizedSVG_RW(rw, 0, 0);
        SDL_RWclose(rw);
        if (!natural) {
            p.error = prefix + "cannot be read: " + IMG_GetError();
            return p;
        }
        p.width = natural->w;
        p.height = natural->h;
        SDL_FreeSurface(natural);
    }
    p.ok = p.width > 0 && p.height > 0;
    if (!p.ok) p.error = prefix + "cannot be read: it has no size";
    if (auto box = attribute(*root, "viewBox")) {
        float x = 0, y = 0, w = 0, h = 0;
        char rest = 0;
        for (char& c : *box)
            if (c == ',') c = ' ';
        if (std::sscanf(box->c_str(), "%f %f %f %f %c", &x, &y, &w, &h, &rest) == 4 && w > 0 && h > 0) {
            p.viewX = x;
            p.viewY = y;
            p.viewW = w;
            p.viewH = h;
        }
    } else if (p.ok) {
        p.viewW = float(p.width);
        p.viewH = float(p.height);
    }
    return p;
}

void SdlRenderer::startRememberedRasters() {
    if (m_firstFrameFile.empty()) return;
    namespace fs = std::filesystem;
    std::string text;
    std::error_code ec;
    if (!fs::is_regular_file(m_firstFrameFile, ec) || fs::file_size(m_firstFrameFile, ec) > 64 * 1024 ||
        !readFile(m_firstFrameFile, text))
        return;
    // One raster a line: "<size> <1 when wider than tall> <picture>", or for the screen's part of
    // a larger picture "part <x> <y> <w> <h> <viewBox x y w h> <picture>". Lines that do not read
    // so are skipped: the file only ever saves time.
    auto artFile = [&](const std::string& name, fs::path& svg) {
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.') return false;
        svg = fs::path(m_root) / "art" / (name + ".svg");
        std::error_code typeEc;
        return fs::is_regular_file(svg, typeEc);
    };
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        int size = 0, wide = 0, used = 0;
        fs::path svg;
        ScreenPart part;
        if (std::sscanf(line.c_str(), "part %d %d %d %d %f %f %f %f %n", &part.x, &part.y, &part.w, &part.h,
                        &part.viewX, &part.viewY, &part.viewW, &part.viewH, &used) == 8 &&
            used > 0) {
            std::string name = line.substr(std::size_t(used));
            if (part.x < 0 || part.y < 0 || part.w < 1 || part.h < 1 || part.w > m_largestTexture ||
                part.h > m_largestTexture || !std::isfinite(part.viewX) || !std::isfinite(part.viewY) ||
                !(part.viewW > 0) || !(part.viewH > 0) || !std::isfinite(part.viewW) || !std::isfinite(part.viewH) ||
                !artFile(name, svg) || m_rememberedParts.count(name))
                continue;
            PendingRaster r;
            r.remembered = true;
            r.svgData = std::make_shared<std::string>();
            r.surface = surfaceSlot();
            r.job = m_jobs->add([svg, data = r.svgData, surface = r.surface, part] {
                if (readFile(svg, *data)) *surface = rasterisePart(*data, part);
            });
            m_rememberedParts.emplace(name, std::pair{part, std::move(r)});
            continue;
        }
        used = 0;
        if (std::sscanf(line.c_str(), "%d %d %n", &size, &wide, &used) != 2 || used <= 0) continue;
        std::string name = line.substr(std::size_t(used));
        if (size < 16 || size > kMaxRaster || rasterSize(float(size)) != size || (wide != 0 && wide != 1) ||
            !artFile(name, svg))
            continue;
        auto& list = m_remembered[name];
        if (std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.first == size; })) continue;
        PendingRaster r;
        r.remembered = true;
        r.wide = wide == 1;
        r.svgData = std::make_shared<std::string>();
        r.surface = surfaceSlot();
        r.job = m_jobs->add([svg, data = r.svgData, surface = r.surface, isWide = r.wide, size] {
            if (readFile(svg, *data)) *surface = rasterise(*data, isWide, size);
        });
        list.emplace_back(size, std::move(r));
    }
}

void SdlRenderer::adoptRememberedRasters(const std::string& name, Picture& p) {
    if (auto part = m_rememberedParts.find(name); part != m_rememberedParts.end()) {
        if (p.ok && p.svg) {
            p.pendingPartAt = part->second.first;
            p.pendingPart = std::move(part->second.second);
        }
        m_rememberedParts.erase(part);
    }
    auto found = m_remembered.find(name);
    if (found == m_remembered.end()) return;
    if (p.ok && p.svg)
        for (auto& [size, r] : found->second)
            if (r.wide == (p.width >= p.height)) p.pendingRasters.emplace(size, std::move(r));
    m_remembered.erase(found);
}

void SdlRenderer::finishFirstFrame() {
    m_firstFrameDone = true;
    if (m_firstFrameFile.empty()) return;
    // What the last start remembered and this one did not draw is not kept waiting.
    m_remembered.clear();
    m_rememberedParts.clear();
    for (auto& [name, p] : m_pictures) {
        for (auto it = p.pendingRasters.begin(); it != p.pendingRasters.end();)
            it = it->second.remembered ? p.pendingRasters.erase(it) : std::next(it);
        if (p.pendingPart && p.pendingPart->remembered) p.pendingPart.reset();
    }
    std::string text;
    std::unordered_set<std::string> written;
    for (const auto& [name, raster] : m_firstFrameRasters) {
        std::string line = std::to_string(raster.first) + " " + (raster.second ? "1 " : "0 ") + name + "\n";
        if (written.insert(line).second) text += line;
    }
    for (const auto& [name, part] : m_firstFrameParts) {
        std::string line = "part " + std::to_string(part.x) + " " + std::to_string(part.y) + " " +
                           std::to_string(part.w) + " " + std::to_string(part.h) + " " + numberText(part.viewX) + " " +
                           numberText(part.viewY) + " " + numberText(part.viewW) + " " + numberText(part.viewH) + " " +
                           name + "\n";
        if (written.insert(line).second) text += line;
    }
    m_firstFrameRasters.clear();
    m_firstFrameRasters.shrink_to_fit();
    m_firstFrameParts.clear();
    m_firstFrameParts.shrink_to_fit();
    // A start that stops half-way leaves the old list whole; a list that cannot be written only
    // makes the next start slower.
    std::string error;
    if (!writeFileAtomically(m_firstFrameFile, text, error)) Log::warning("First-frame pictures: " + error);
}

void SdlRenderer::probeAllPictures() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(m_root) / "art", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code typeEc;
        if (path.extension() != ".svg" || !fs::is_regular_file(path, typeEc)) continue;
        std::string name = path.stem().string();
        auto probe = std::make_shared<SvgProbe>();
        std::string prefix = "picture '" + name + "': ";
        auto job = m_jobs->add([probe, path, prefix] { *probe = probeSvg(path, prefix); });
        m_pendingProbes.emplace(std::move(name), PendingProbe{std::move(job), std::move(probe)});
    }
}

SDL_Texture* SdlRenderer::sizedCopy(SDL_Texture* source, SizedCopies& copies, int w, int h, std::size_t most) {
    const std::uint64_t key = std::uint64_t(std::uint32_t(w)) << 32 | std::uint32_t(h);
    auto found = copies.find(key);
    if (found == copies.end()) {
        while (!copies.empty() && copies.size() >= most) {
            auto oldest = std::min_element(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
                return a.second.lastUsed < b.second.lastUsed;
            });
            release(oldest->second.texture);
            copies.erase(oldest);
        }
        // In the source's format: blending then runs through the same blitter as it would from
        // the renderer's own scaled copy, to the bit.
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr);
        trimCaches(std::size_t(w) * std::size_t(h) * 4);
        SDL_Texture* t = counted(SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!t) return nullptr;
        // Scaled as a draw at this size scales it, before tint and blending, which come with the copy.
        Uint8 r, g, b, a;
        SDL_GetTextureColorMod(source, &r, &g, &b);
        SDL_GetTextureAlphaMod(source, &a);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(m_renderer, t);
        SDL_RenderCopy(m_renderer, source, nullptr, nullptr);
        SDL_SetRenderTarget(m_renderer, m_frames[m_drawing]);
        SDL_Rect clip{m_clip.x, m_clip.y, m_clip.w, m_clip.h};
        SDL_RenderSetClipRect(m_renderer, m_clipped ? &clip : nullptr);
        SDL_SetTextureColorMod(source, r, g, b);
        SDL_SetTextureAlphaMod(source, a);
        SDL_SetTextureUserData(t, SDL_GetTextureUserData(source));
        found = copies.emplace(key, Sized{t, m_frame}).first;
    }
    found->second.lastUsed = m_frame;
    return found->second.texture;
}

int SdlRenderer::rasterFor(const Picture& p, float drawW, float drawH) {
    float scale = std::max(drawW / p.width, drawH / p.height);
    return rasterSize(float(p.width >= p.height ? p.width : p.height) * scale);
}

SDL_Surface* SdlRenderer::rasterise(const std::string& svgData, bool wide, int size) {
    SDL_RWops* rw = SDL_RWFromConstMem(svgData.data(), int(svgData.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, wide ? size : 0, wide ? 0 : size);
    SDL_RWclose(rw);
    return s;
}

bool SdlRenderer::screenPart(const Picture& p, const Quad& q, ScreenPart& part) const {
    if (!p.svg || !(p.viewW > 0) || !(p.viewH > 0) || !(q.w > 0) || !(q.h > 0) || std::fmod(q.rotation, 360.f) != 0)
        return false;
    // A viewBox of another shape than the picture's size sits inside it with margins; not cut here.
    if (std::fabs(double(p.viewW) * p.height - double(p.viewH) * p.width) > 1e-3 * double(p.viewW) * p.height)
        return false;
    // The virtual screen on the output: the whole output but for bars beyond the extreme shapes.
    const double sx0 = std::max(0.0, double(m_view.offX)), sy0 = std::max(0.0, double(m_view.offY));
    const double sx1 = std::min(double(m_view.outW), m_view.offX + double(m_view.width) * m_view.scale);
    const double sy1 = std::min(double(m_view.outH), m_view.offY + double(m_view.height) * m_view.scale);
    if (q.w <= sx1 - sx0 + 0.5 && q.h <= sy1 - sy0 + 0.5) return false;
    const double x0 = double(q.cx) - q.w / 2.0, y0 = double(q.cy) - q.h / 2.0;
    const int px0 = int(std::floor(std::max(x0, sx0))), py0 = int(std::floor(std::max(y0, sy0)));
    const int px1 = int(std::ceil(std::min(x0 + q.w, sx1))), py1 = int(std::ceil(std::min(y0 + q.h, sy1)));
    if (px1 <= px0 || py1 <= py0 || px1 - px0 > m_largestTexture || py1 - py0 > m_largestTexture) return false;
    const double ux = p.viewW / double(q.w), uy = p.viewH / double(q.h);  // viewBox units an output pixel
    part = {px0,
            py0,
            px1 - px0,
            py1 - py0,
            float(p.viewX + (px0 - x0) * ux),
            float(p.viewY + (py0 - y0) * uy),
            float((px1 - px0) * ux),
            float((py1 - py0) * uy)};
    return true;
}

SDL_Surface* SdlRenderer::rasterisePart(const std::string& svgData, const ScreenPart& part) {
    // The same document with its root showing that rectangle of the viewBox at the part's size.
    std::size_t start = svgData.find("<svg");
    std::size_t end = start == std::string::npos ? start : svgData.find('>', start);
    if (end == std::string::npos) return nullptr;
    std::string tag = svgData.substr(start, end - start);
    for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"}) tag = withoutAttribute(tag, name);
    tag += " width=\"" + std::to_string(part.w) + "\" height=\"" + std::to_string(part.h) + "\" viewBox=\"" +
           numberText(part.viewX) + " " + numberText(part.viewY) + " " + numberText(part.viewW) + " " +
           numberText(part.viewH) + "\" preserveAspectRatio=\"none\"";
    const std::string cut = svgData.substr(0, start) + tag + svgData.substr(end);
    SDL_RWops* rw = SDL_RWFromConstMem(cut.data(), int(cut.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    return s;
}

SdlRenderer::Raster* SdlRenderer::partRaster(Picture& p, const ScreenPart& at) {
    if (!p.part.texture || !(p.partAt == at)) {
        SDL_Surface* s = nullptr;
        if (p.pendingPart && p.pendingPartAt == at) {
            if (!p.pendingPart->job->done()) warmUp();
            JobPool::finish(p.pendingPart->job);
            s = std::exchange(*p.pendingPart->surface, nullptr);
            // A remembered part counts only when it was made from the picture as loaded now.
            if (p.pendingPart->remembered && s && *p.pendingPart->svgData != p.svgData) {
                SDL_FreeSurface(s);
                s = rasterisePart(p.svgData, at);
            }
        } else {
            s = rasterisePart(p.svgData, at);
        }
        p.pendingPart.reset();
        if (s) trimCaches(std::size_t(s->w) * std::size_t(s->h) * 4);
        SDL_Texture* t = s ? counted(textureFrom(m_renderer, s)) : nullptr;
        if (!t) return nullptr;
        release(p.part.texture);
        p.part = Raster{t, m_frame, {}};
        p.partAt = at;
    }
    p.part.lastUsed = m_frame;
    return &p.part;
}

SdlRenderer::Sized* SdlRenderer::copyFor(Raster& r, const Quad& q) {
    const int iw = static_cast<int>(std::fabs(q.w)), ih = static_cast<int>(std::fabs(q.h));
    if (!m_surface || std::fmod(q.rotation, 360.f) != 0 || !(q.w > 0) || !(q.h > 0) || iw <= 0 || ih <= 0 ||
        (iw == r.w && ih == r.h))
        return nullptr;
    auto found = r.sized.find(std::uint64_t(std::uint32_t(iw)) << 32 | std::uint32_t(ih));
    return found != r.sized.end() && found->second.texture ? &found->second : nullptr;
}

void SdlRenderer::keepCached(Picture& p, const Quad& q) {
    const float w = std::fabs(q.w), h = std::fabs(q.h);
    if (p.part.texture) p.part.lastUsed = m_frame;
    const std::uint64_t key = std::uint64_t(std::uint32_t(int(w))) << 32 | std::uint32_t(int(h));
    if (p.svg) {
        auto raster = p.rasters.find(rasterFor(p, w, h));
        if (raster == p.rasters.end()) return;
        // The raster itself only where no copy stands in for it.
        if (Sized* copy = copyFor(raster->second, q)) copy->lastUsed = m_frame;
        else if (raster->second.texture) raster->second.lastUsed = m_frame;
        return;
    }
    if (auto sized = p.pngSized.find(key); sized != p.pngSized.end()) sized->second.lastUsed = m_frame;
}

SDL_Texture* SdlRenderer::counted(SDL_Texture* t) {
    m_cachedBytes += bytesOf(t);
    return t;
}

void SdlRenderer::release(SDL_Texture*& t) {
    if (!t) return;
    m_cachedBytes -= std::min(m_cachedBytes, bytesOf(t));
    destroy(t);
}

std::size_t SdlRenderer::cacheBudget() const {
    return std::size_t(kCachedScreens) * std::size_t(m_view.outW) * std::size_t(m_view.outH) * 4;
}

void SdlRenderer::trimCaches(std::size_t adding) {
    if (!m_inFrame || m_cachedBytes + adding <= cacheBudget()) return;
    std::vector<std::pair<std::uint64_t, SDL_Texture**>> held;
    auto consider = [&](SDL_Texture*& t, std::uint64_t lastUsed) {
        if (t && lastUsed < m_frame) held.emplace_back(lastUsed, &t);
    };
    for (auto& [name, p] : m_pictures) {
        for (auto& [size, r] : p.rasters) {
            consider(r.texture, r.lastUsed);
            for (auto& [key, c] : r.sized) consider(c.texture, c.lastUsed);
        }
        for (auto& [key, c] : p.pngSized) consider(c.texture, c.lastUsed);
        consider(p.part.texture, p.part.lastUsed);
    }
    for (auto& [key, e] : m_texts) consider(e.texture, e.lastUsed);
    std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [lastUsed, t] : held) {
        if (m_cachedBytes + adding <= cacheBudget()) break;
        release(*t);
    }
    // Rasters stay known by their size, since their copies may live on; copies and texts go.
    auto dropEmpty = [](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) it = it->second.texture ? std::next(it) : cache.erase(it);
    };
    for (auto& [name, p] : m_pictures) {
        for (auto& [size, r] : p.rasters) dropEmpty(r.sized);
        dropEmpty(p.pngSized);
    }
    dropEmpty(m_texts);
}

SdlRenderer::Raster* SdlRenderer::svgRaster(Picture& p, float drawW, float drawH) {
    int size = rasterFor(p, drawW, drawH);
    auto found = p.rasters.find(size);
    if (found == p.rasters.end() || !found->second.texture) {
        SDL_Surface* s = nullptr;
        if (auto pending = p.pendingRasters.find(size); pending != p.pendingRasters.end()) {
            if (!pending->second.job->done()) warmUp();
            JobPool::finish(pending->second.job);
            s = std::exchange(*pending->second.surface, nullptr);
            // A remembered raster counts only when it was made from the picture as loaded now.
            if (pending->second.remembered && s && *pending->second.svgData != p.svgData) {
                SDL_FreeSurface(s);
                s = rasterise(p.svgData, p.width >= p.height, size);
            }
            p.pendingRasters.erase(pending);
        } else {
            s = rasterise(p.svgData, p.width >= p.height, size);
        }
        if (s) trimCaches(std::size_t(s->w) * std::size_t(s->h) * 4);
        const int rw = s ? s->w : 0, rh = s ? s->h : 0;
        SDL_Texture* t = s ? counted(textureFrom(m_renderer, s)) : nullptr;
        if (!t) return nullptr;
        // Its copies may have outlived it.
        if (found == p.rasters.end()) found = p.rasters.emplace(size, Raster{}).first;
        found->second.texture = t;
        found->second.w = rw;
        found->second.h = rh;
    }
    found->second.lastUsed = m_frame;
    return &found->second;
}

void SdlRenderer::warmUp() {
    // A software GL compiles its drawing code for each kind of draw the first time it sees it;
    // done here, that happens while the workers are still rasterising the frame's pictures.
    // Drawn into the window, the warm-up's own drawing would show.
    if (m_warmedUp || !m_window || m_software || m_direct || !m_inFrame) return;
    m_warmedUp = true;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(m_renderer, &clip);
    bool clipped = SDL_RenderIsClipEnabled(m_renderer);
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(m_renderer, &drawBlend);
    Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
    SDL_GetRenderDrawColor(m_renderer, &cr, &cg, &cb, &ca);

    constexpr int kSide = 16;
    SDL_Texture* scratch = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kSide,
                                             kSide);
    if (scratch && SDL_SetRenderTarget(m_renderer, scratch) == 0) {
        // Pictures come as RGBA surfaces, texts as ARGB ones.
        for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888}) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, format);
            if (!s) continue;
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 128));
            SDL_Texture* t = SDL_CreateTextureFromSurface(m_renderer, s);
            SDL_FreeSurface(s);
            if (!t) continue;
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            SDL_SetTextureColorMod(t, 200, 200, 200);
            SDL_SetTextureAlphaMod(t, 200);
            for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE}) {
                SDL_SetTextureBlendMode(t, blend);
                SDL_FRect dst{1, 1, 7, 5};
                SDL_RenderCopyExF(m_renderer, t, nullptr, &dst, 30, nullptr, SDL_FLIP_HORIZONTAL);
            }
            SDL_DestroyTexture(t);
        }
        SDL_FRect rect{2, 2, 5, 5};
        for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE}) {
            SDL_SetRenderDrawBlendMode(m_renderer, blend);
            SDL_SetRenderDrawColor(m_renderer, 10, 20, 30, 128);
            SDL_RenderFillRectF(m_renderer, &rect);
        }
        SDL_Vertex v[3] = {
            {{1, 1}, {1, 2, 3, 100}, {0, 0}}, {{9, 2}, {1, 2, 3, 100}, {0, 0}}, {{4, 9}, {1, 2, 3, 100}, {0, 0}}};
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(m_renderer, nullptr, v, 3, nullptr, 0);
        // The finished frame shown in the window: a target texture, copied unfiltered. Whatever
        // lands in the window now is covered when the frame is shown.
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_SetTextureScaleMode(scratch, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_NONE);
        SDL_Rect corner{0, 0, 1, 1};
        SDL_RenderCopy(m_renderer, scratch, nullptr, &corner);
        SDL_RenderFlush(m_renderer);
    }
    SDL_SetRenderTarget(m_renderer, m_frames[m_drawing]);
    SDL_RenderSetClipRect(m_renderer, clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, drawBlend);
    SDL_SetRenderDrawColor(m_renderer, cr, cg, cb, ca);
    if (scratch) SDL_DestroyTexture(scratch);
}

void SdlRenderer::preparePicture(const std::string& name, const Quad& at, Color tint) {
    const Quad q = onOutput(at);
    float w = std::fabs(q.w), h = std::fabs(q.h);
    if (clamp01(tint.a) <= 0 || !finite(q) || w <= 0 || h <= 0) return;
    Picture& p = picture(name);
    if (!p.ok) return;
    // Marked before the frame draws anything, so that nothing it draws is let go to make room.
    keepCached(p, q);
    if (!p.svg) return;
    // The pool's jobs outlive nothing they touch: the data and the result are shared with them.
    ScreenPart part;
    if (screenPart(p, q, part)) {
        if ((p.part.texture && p.partAt == part) || (p.pendingPart && p.pendingPartAt == part)) return;
        auto data = std::make_shared<const std::string>(p.svgData);
        auto surface = surfaceSlot();
        auto job = m_jobs->add([data, surface, part] { *surface = rasterisePart(*data, part); });
        p.pendingPart = PendingRaster{std::move(job), std::move(surface), m_frame};
        p.pendingPartAt = part;
        return;
    }
    int size = rasterFor(p, w, h);
    if (auto r = p.rasters.find(size); r != p.rasters.end() && (r->second.texture || copyFor(r->second, q))) return;
    if (p.pendingRasters.count(size)) return;
    auto data = std::make_shared<const std::string>(p.svgData);
    auto surface = surfaceSlot();
    bool wide = p.width >= p.height;
    auto job = m_jobs->add([data, surface, wide, size] { *surface = rasterise(*data, wide, size); });
    p.pendingRasters.emplace(size, PendingRaster{std::move(job), std::move(surface), m_frame});
}

bool SdlRenderer::makePicture(const std::string& name, const Image& pixels) {
    if (!m_renderer || pixels.empty() || pixels.rgb.size() < std::size_t(pixels.width) * pixels.height * 3)
        return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch,
                    pixels.rgb.data() + std::size_t(y) * pixels.width * 3, std::size_t(pixels.width) * 3);
    SDL_Texture* t = counted(textureFrom(m_renderer, s));
    if (!t) return false;
    dropPicture(name);
    Picture& p = m_pictures[name];
    p.width = pixels.width;
    p.height = pixels.height;
    p.png = t;
    p.made = true;
    p.ok = true;
    return true;
}

void SdlRenderer::dropPicture(const std::string& name) {
    auto it = m_pictures.find(name);
    // The art's rasters stay: only pixels handed in are let go.
    if (it == m_pictures.end() || it->second.svg) return;
    release(it->second.png);
    destroyAll(it->second.pngSized);
    m_pictures.erase(it);
}

bool SdlRenderer::pictureSize(const std::string& name, int& w, int& h) {
    Picture& p = picture(name);
    if (!p.ok) return false;
    w = p.width;
    h = p.height;
    return true;
}

bool SdlRenderer::checkPicture(const std::string& name, std::string& error) {
    Picture& p = picture(name);
    if (!p.ok) error = p.error;
    return p.ok;
}

void SdlRenderer::drawPicture(const std::string& name, const Quad& at, Color tint) {
    const Quad q = onOutput(at);
    float alpha = clamp01(tint.a);
    float w = std::fabs(q.w), h = std::fabs(q.h);
    if (!m_inFrame || alpha <= 0 || !finite(q) || w <= 0 || h <= 0) return;
    Picture& p = picture(name);
    if (!p.ok) {
        if (m_reportedMissing.insert(name).second) Log::error(p.error);
        return;
    }
    // What a clip cuts away entirely is not drawn at all: a software renderer would still scale
    // and turn it before cutting it away.
    float hx = 0, hy = 0;
    turnedHalfSize(w, h, q.rotation, hx, hy);
    if (outsideClip(q.cx, q.cy, hx, hy)) {
        // Still on the screen, so what it is drawn from stays cached.
        keepCached(p, q);
        return;
    }
    ScreenPart part;
    const bool cut = screenPart(p, q, part);
    Raster* raster = nullptr;
    Sized* ready = nullptr;
    if (cut) {
        raster = partRaster(p, part);
    } else if (p.svg) {
        if (auto found = p.rasters.find(rasterFor(p, w, h)); found != p.rasters.end())
            ready = copyFor(found->second, q);
        if (!ready) raster = svgRaster(p, w, h);
    }
    SDL_Texture* t = ready ? ready->texture : raster ? raster->texture : p.png;
    if (!t) return;
    if (!m_firstFrameDone && !m_firstFrameFile.empty() && cut) m_firstFrameParts.push_back({name, part});
    else if (!m_firstFrameDone && !m_firstFrameFile.empty() && p.svg)
        m_firstFrameRasters.push_back({name, {rasterFor(p, w, h), p.width >= p.height}});
    const bool turned = std::fmod(q.rotation, 360.f) != 0;
    if (ready) {
        ready->lastUsed = m_frame;
        w = float(int(w));
        h = float(int(h));
    } else if (m_surface && !turned && !cut && q.w > 0 && q.h > 0) {
        // SDL's software renderer scales a picture anew at every draw, and scales the part left
        // by a clip on a grid of its own, which would leave seams where part of the screen is
        // drawn again. A copy at the drawn size is blitted pixel for pixel instead: the same
        // pixels, clipped exactly. The size is what the renderer makes of the rectangle.
        int iw = static_cast<int>(w), ih = static_cast<int>(h);
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        if (iw > 0 && ih > 0 && (iw != tw || ih != th)) {
            SizedCopies& copies = raster ? raster->sized : p.pngSized;
            if (SDL_Texture* sized = sizedCopy(t, copies, iw, ih, p.made && !raster ? 1 : kSizedCopiesPerPicture)) {
                t = sized;
                w = float(iw);
                h = float(ih);
            }
        }
    }
    SDL_SetTextureColorMod(t, to8(tint.r), to8(tint.g), to8(tint.b));
    SDL_SetTextureAlphaMod(t, to8(alpha));
    bool copy = to8(alpha) == 255 && SDL_GetTextureUserData(t) == kOpaque && !turned;
    SDL_SetTextureBlendMode(t, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect dst = cut ? SDL_FRect{float(part.x), float(part.y), float(part.w), float(part.h)}
                        : SDL_FRect{q.cx - std::fabs(q.w) / 2, q.cy - std::fabs(q.h) / 2, w, h};
    int flip = (q.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (q.h < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(m_renderer, t, nullptr, &dst, q.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::drawRect(const Quad& at, Color c) {
    const Quad q = onOutput(at);
    float alpha = clamp01(c.a);
    float w = std::fabs(q.w), h = std::fabs(q.h);
    if (!m_inFrame || alpha <= 0 || !finite(q) || w <= 0 || h <= 0) return;
    float hx = 0, hy = 0;
    turnedHalfSize(w, h, q.rotation, hx, hy);
    if (outsideClip(q.cx, q.cy, hx, hy)) return;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_Color col{to8(c.r), to8(c.g), to8(c.b), to8(alpha)};
    if (std::fmod(q.rotation, 360.f) == 0) {
        SDL_SetRenderDrawColor(m_renderer, col.r, col.g, col.b, col.a);
        SDL_FRect rect{q.cx - w / 2, q.cy - h / 2, w, h};
        SDL_RenderFillRectF(m_renderer, &rect);
        return;
    }
    float rad = q.rotation * 3.14159265358979f / 180.f;
    float cs = std::cos(rad), sn = std::sin(rad);
    const float corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        // y points down on screen, so this turns clockwise as seen.
        float x = corners[i][0], y = corners[i][1];
        v[i] = SDL_Vertex{{q.cx + x * cs - y * sn, q.cy + x * sn + y * cs}, col, {0, 0}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, nullptr, v, 4, indices, 6);
}

bool SdlRenderer::checkFont(std::string& error) {
    if (!m_ttfInit) {
        error = std::string("font: ") + TTF_GetError();
        return false;
    }
    if (m_fontPath.empty()) {
        error = "font 'DejaVuSans-Bold.ttf': not found (the fonts-dejavu-core package provides it)";
        return false;
    }
    TTF_Font* f = TTF_OpenFont(m_fontPath.c_str(), 24);
    if (!f) {
        error = "font '" + m_fontPath + "': " + TTF_GetError();
        return false;
    }
    TTF_CloseFont(f);
    return true;
}

TTF_Font* SdlRenderer::font(int pointSize) {
    if (m_fontFailed) return nullptr;
    auto found = m_fonts.find(pointSize);
    if (found != m_fonts.end()) return found->second;
    TTF_Font* f = nullptr;
    if (!m_ttfInit) Log::error(std::string("text is not drawn: ") + TTF_GetError());
    else if (m_fontPath.empty()) Log::error("text is not drawn: no DejaVu Sans font found");
    else if (!(f = TTF_OpenFont(m_fontPath.c_str(), pointSize)))
        Log::error("text is not drawn: font '" + m_fontPath + "': " + TTF_GetError());
    if (!f) {
        m_fontFailed = true;
        return nullptr;
    }
    m_fonts.emplace(pointSize, f);
    return f;
}

namespace {

bool wrapsAt(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The lines SDL_ttf's word wrap makes of text at this font and width, each ended by a newline and
// without the blank it broke at.
std::string brokenLines(TTF_Font* f, const std::string& text, int wrap) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        int extent = 0, fits = 0;
        if (TTF_MeasureUTF8(f, text.c_str() + at, wrap, &extent, &fits) < 0) fits = 0;
        fits = std::max(fits, 1);
        std::size_t i = at, lastBreak = std::string::npos, end = std::string::npos;
        for (int count = 0; i < text.size();) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            i = std::min(text.size(), i + len);
            ++count;
            if (wrapsAt(char(c))) {
                lastBreak = i;
                if (c == '\n' || (c == '\r' && (i >= text.size() || text[i] != '\n'))) {
                    end = i;
                    break;
                }
            }
            if (count == fits) break;
        }
        std::size_t next = end != std::string::npos                            ? end
                           : lastBreak != std::string::npos && i < text.size() ? lastBreak
                                                                               : i;
        std::size_t stop = next;
        while (stop > at && wrapsAt(text[stop - 1])) --stop;
        out.append(text, at, stop - at);
        out += '\n';
        at = next;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace

SdlRenderer::TextEntry* SdlRenderer::text(const std::string& text, int points, float scale, float wrap, TextAlign align) {
    const int pointSize = outputPoints(float(points) * scale);
    TTF_Font* f = font(pointSize);
    if (!f) return nullptr;
    // Rendered white and tinted when drawn, so fades and colour changes reuse one texture. Keyed
    // by the text's size in virtual pixels, and drawn at the output's.
    TextKey key{text, pointSize, static_cast<int>(wrap + 1e-3f), static_cast<int>(align), points};
    auto found = m_texts.find(key);
    if (found == m_texts.end()) {
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                : TTF_WRAPPED_ALIGN_RIGHT);
        SDL_Surface* s = nullptr;
        if (pointSize == points && scale == 1 && m_view.scale == 1) {
            s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(key.wrap));
        } else {
            // A font's glyphs do not grow in step with its point size, so lines broken at the
            // output's size would differ from shape to shape: they are broken where the virtual
            // size breaks them.
            TTF_Font* design = font(points);
            if (!design) return nullptr;
            const std::string lines = key.wrap > 0 ? brokenLines(design, text, key.wrap) : text;
            s = TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        }
        if (!s) return nullptr;
        TextEntry e{nullptr, s->w, s->h, m_frame};
        trimCaches(std::size_t(s->w) * std::size_t(s->h) * 4);
        e.texture = counted(textureFrom(m_renderer, s));
        if (!e.texture) return nullptr;
        found = m_texts.emplace(std::move(key), e).first;
    }
    found->second.lastUsed = m_frame;
    return &found->second;
}

int SdlRenderer::outputPoints(float pointSize) const {
    return std::max(1, static_cast<int>(std::lround(pointSize * m_view.scale)));
}

std::u32string SdlRenderer::missingGlyphs(const std::string& text) {
    std::u32string missing;
    TTF_Font* f = font(32);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        if (cp == '\n') continue;
        if ((!f || !TTF_GlyphIsProvided32(f, Uint32(cp))) && missing.find(cp) == std::u32string::npos) missing += cp;
    }
    return missing;
}

bool SdlRenderer::textSize(const std::string& s, int pointSize, float boxWidth, TextAlign align, int& w, int& h) {
    if (s.empty() || pointSize <= 0 || !std::isfinite(boxWidth)) return false;
    TextEntry* e = text(s, pointSize, 1, std::fabs(boxWidth), align);
    if (!e) return false;
    // In virtual pixels, rounded up: it bounds what the text covers.
    w = m_view.scale == 1 ? e->w : static_cast<int>(std::ceil(float(e->w) / m_view.scale));
    h = m_view.scale == 1 ? e->h : static_cast<int>(std::ceil(float(e->h) / m_view.scale));
    return true;
}

void SdlRenderer::drawText(const std::string& s, int points, const Quad& at, TextAlign align, Color c) {
    drawScaledText(s, points, 1, at, align, c);
}

void SdlRenderer::drawScaledText(const std::string& s, int points, float scale, const Quad& at, TextAlign align, Color c) {
    float alpha = clamp01(c.a);
    if (!m_inFrame || s.empty() || points <= 0 || alpha <= 0 || !finite(at) || !(scale > 0) || !std::isfinite(scale))
        return;
    const Quad box = onOutput(at);
    float bw = std::fabs(box.w);
    TextEntry* found = text(s, points, scale, std::fabs(at.w) / scale, align);
    if (!found) return;
    TextEntry& e = *found;
    float left = box.cx - bw / 2;
    float x = align == TextAlign::Left ? left : align == TextAlign::Center ? box.cx - e.w / 2.f : left + bw - e.w;
    float y = box.cy - e.h / 2.f;
    {
        // Turned about the box's centre: the text's own centre turns with it.
        float ox = x + e.w / 2.f - box.cx, rad = box.rotation * 3.14159265358979f / 180.f;
        float hx = 0, hy = 0;
        turnedHalfSize(float(e.w), float(e.h), box.rotation, hx, hy);
        if (outsideClip(box.cx + ox * std::cos(rad), box.cy + ox * std::sin(rad), hx, hy)) return;
    }
    SDL_SetTextureColorMod(e.texture, to8(c.r), to8(c.g), to8(c.b));
    SDL_SetTextureAlphaMod(e.texture, to8(alpha));
    SDL_FRect dst{x, y, float(e.w), float(e.h)};
    SDL_FPoint centre{box.cx - x, box.cy - y};
    SDL_RenderCopyExF(m_renderer, e.texture, nullptr, &dst, box.rotation, &centre, SDL_FLIP_NONE);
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
