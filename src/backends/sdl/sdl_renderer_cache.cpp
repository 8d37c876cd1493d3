/*
 * Turns art files into SDL textures and keeps them in caches keyed by the size they are drawn at.
 * A picture's first lookup loads it or takes over a background probe; preparing it queues
 * rasterising jobs on the pool, and the draw later collects the surface and uploads it. Cached
 * textures are counted in m_cachedBytes and stamped with the frame that last used them, and both
 * ageing and budget trimming go by those stamps. The rasters of a first frame are listed in a
 * file, so that the next start can queue them before any picture is looked up.
 */
#include "backends/sdl/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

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

#include "backends/sdl/sdl_renderer_parts.hpp"
#include "base/files.hpp"
#include "base/log.hpp"

namespace scrub {

using namespace renderer_parts;

namespace {

// False means only that the file could not be opened; an empty file succeeds with empty text.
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
    // strtof leaves end at the start when it read no digits. Otherwise whatever follows the number
    // decides: "12.5px" gives 12.5, while "50%" and "12 px" give nothing.
    if (end == v.c_str()) return std::nullopt;
    std::string rest(end);
    // Written as !(f > 0) so that NaN is refused along with zero and negative lengths.
    if (!(rest.empty() || rest == "px") || !(f > 0)) return std::nullopt;
    return f;
}

std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // Only a hit after whitespace is an attribute name. In <svg stroke-width="2" width="40"> a
        // search for "width" first lands inside stroke-width, passes over it and then returns 40.
        bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (!startsWord || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        std::size_t close = tag.find(tag[i], i + 1);
        if (close == std::string::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

// Gives the text from "<svg" up to but not including its '>', which is the form attribute() and
// svgOwnSize() search.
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
        // Removes the name through its closing quote and leaves the whitespace before it, so the
        // neighbouring attributes stay apart.
        tag.erase(at, close + 1 - at);
        // The loop goes on from at + 1, so stepping back one makes the next search start exactly
        // where the erased text stood. A repeat of the attribute right behind it is found too.
        at = at > 0 ? at - 1 : 0;
    }
    return tag;
}

// A float's value as text that reads back as the same float; whole numbers stay whole.
std::string numberText(float v) {
    char buf[32];
    // Nine significant digits identify any 32-bit float: 16 becomes "16" and 0.1f becomes
    // "0.100000001".
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// The SVG's own size from its root element's width and height, when they are in pixels.
bool svgOwnSize(const std::string& tag, int& w, int& h) {
    // Both lengths are needed in pixels; w and h stay untouched otherwise, and probeSvg then
    // measures a full rasterisation instead.
    auto ws = attribute(tag, "width"), hs = attribute(tag, "height");
    if (!ws || !hs) return false;
    auto wf = pixelLength(*ws), hf = pixelLength(*hs);
    if (!wf || !hf) return false;
    // Rounded up, so 10.2 counts as 11 pixels and a fraction below one does not end as zero.
    w = static_cast<int>(std::ceil(*wf));
    h = static_cast<int>(std::ceil(*hf));
    return true;
}

// Whether every pixel is fully opaque; such pictures (backgrounds) are copied without blending
// when drawn at full alpha, which the software renderer does several times faster.
bool fullyOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    // Pixels this loop cannot read directly count as not opaque. That answer costs only speed,
    // since the picture is then blended.
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which may be more than the width needs, so the row start is
        // worked out in bytes before the cast.
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) return false;
    }
    return true;
}

}  // namespace

namespace renderer_parts {

// Takes ownership of the surface and frees it whether or not the upload works; callers must read
// its size beforehand.
SDL_Texture* textureFrom(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    // Has to run before the surface is freed, as it reads the pixels.
    bool opaque = t && fullyOpaque(s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    // The opaque mark travels with the texture as its user data, and sizedCopy hands it on to the
    // copies.
    SDL_SetTextureUserData(t, opaque ? kOpaque : nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// A holder shared by a job and whoever waits for it. The job stores its surface here; the
// collector takes it out and leaves null. A result nobody collects is freed when the last of them
// lets go.
std::shared_ptr<SDL_Surface*> surfaceSlot() {
    return std::shared_ptr<SDL_Surface*>(new SDL_Surface*(nullptr), [](SDL_Surface** s) {
        if (*s) SDL_FreeSurface(*s);
        delete s;
    });
}

}  // namespace renderer_parts

int SdlRenderer::rasterSize(float needed) {
    // The negated test also catches NaN, so zero, negative and undefined sizes all get the
    // smallest raster.
    if (!(needed >= 1)) return 16;
    // Tested before the cast below, which could not represent an infinite or huge value.
    if (needed >= kMaxRaster) return kMaxRaster;
    auto n = static_cast<unsigned>(std::ceil(needed));
    // Coarser steps for bigger rasters keep over-sampling near 1/8 while bounding the sizes cached.
    unsigned step = std::max(16u, std::bit_ceil(n) / 8u);
    // Rounds up to a whole step. For 300 the next power of two is 512 and the step 64, giving 320;
    // for 20 the step is 16, giving 32. A result fed back in comes out unchanged, which
    // startRememberedRasters uses to check its sizes.
    unsigned size = (n + step - 1) / step * step;
    return static_cast<int>(std::min<unsigned>(size, kMaxRaster));
}

void SdlRenderer::evictUnused() {
    auto sweep = [&](auto& cache, auto&& also) {
        for (auto it = cache.begin(); it != cache.end();) {
            also(it->second);
            // The limit is added to lastUsed rather than taken from m_frame, so the test holds in
            // the first frames too. An entry last used in frame f goes in frame f +
            // kEvictAfterFrames + 1.
            if (it->second.lastUsed + kEvictAfterFrames < m_frame) {
                release(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    auto nothing = [](auto&) {};
    // A picture's entry and its png texture are not swept: picture() returns a known entry as it
    // is, so nothing would load that texture again.
    for (auto& [name, p] : m_pictures) {
        for (auto it = p.rasters.begin(); it != p.rasters.end();) {
            Raster& r = it->second;
            sweep(r.sized, nothing);
            if (r.texture && r.lastUsed + kEvictAfterFrames < m_frame) release(r.texture);
            // A raster entry lives while it has its own texture or any sized copy, because a copy
            // can be drawn without the raster it came from.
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

// Loads on first use and returns the same entry afterwards. The entry is made before the disk is
// looked at, so a failure is remembered with its error instead of being tried again on each call.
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
        // The job writes through the shared probe, so it must be over before the result is moved
        // out.
        JobPool::finish(pending->second.job);
        static_cast<SvgProbe&>(p) = std::move(*pending->second.probe);
        m_pendingProbes.erase(pending);
        // Comes after the probe is in place, since the remembered rasters are matched against the
        // picture's ok flag and shape.
        adoptRememberedRasters(name, p);
        return p;
    }
    // An SVG wins over a PNG of the same name.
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
        // The size is read now because textureFrom frees the surface.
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

// Works on its arguments alone and touches no renderer state, which lets probeAllPictures run it
// on the pool. The error text is taken on the same thread as the failed load, as SDL keeps its
// errors per thread.
SdlRenderer::SvgProbe SdlRenderer::probeSvg(const std::filesystem::path& svg, const std::string& prefix) {
    SvgProbe p;
    // Set before anything can fail, so dropPicture leaves the entry of an unreadable SVG in place
    // as well.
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
    // Width 16 with height 0 lets the height follow the document's shape.
    SDL_Surface* probe = IMG_LoadSizedSVG_RW(rw, 16, 0);
    SDL_RWclose(rw);
    if (!probe) {
        p.error = prefix + "cannot be read: " + IMG_GetError();
        return p;
    }
    SDL_FreeSurface(probe);
    if (!svgOwnSize(*root, p.width, p.height)) {
        rw = SDL_RWFromConstMem(p.svgData.data(), int(p.svgData.size()));
        // Zero for both sides asks for the document's own size, for instance when its width is
        // given in centimetres.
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
        // The extra %c must not match: "0,0,24,24" reads as four values, while a fifth value or
        // trailing text makes the count 5 and is refused. A refused viewBox leaves the view fields
        // at their defaults.
        if (std::sscanf(box->c_str(), "%f %f %f %f %c", &x, &y, &w, &h, &rest) == 4 && w > 0 && h > 0) {
            p.viewX = x;
            p.viewY = y;
            p.viewW = w;
            p.viewH = h;
        }
    } else if (p.ok) {
        // Without a viewBox the document's units are its pixels, which lets screenPart cut such
        // pictures too.
        p.viewW = float(p.width);
        p.viewH = float(p.height);
    }
    return p;
}

// Queues the rasters listed by the last start's finishFirstFrame. No Picture exists yet, so each
// job reads the SVG itself and keeps the text it used; the collecting side later compares that
// text with the loaded picture's. Needs m_jobs and m_largestTexture to be set.
void SdlRenderer::startRememberedRasters() {
    if (m_firstFrameFile.empty()) return;
    namespace fs = std::filesystem;
    std::string text;
    std::error_code ec;
    // A failing file_size returns the largest possible value, so the size limit turns that case
    // away as well.
    if (!fs::is_regular_file(m_firstFrameFile, ec) || fs::file_size(m_firstFrameFile, ec) > 64 * 1024 ||
        !readFile(m_firstFrameFile, text))
        return;
    // One raster a line: "<size> <1 when wider than tall> <picture>", or for the screen's part of
    // a larger picture "part <x> <y> <w> <h> <viewBox x y w h> <picture>". Lines that do not read
    // so are skipped: the file only ever saves time.
    auto artFile = [&](const std::string& name, fs::path& svg) {
        // The name comes out of a file and is about to become part of a path, so separators and a
        // leading dot are refused; "../x" gets no further.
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
        // %n is not counted in the result, so 8 means all the numbers were read and used > 0 that
        // the scan got past them. The name is the rest of the line and may contain spaces.
        if (std::sscanf(line.c_str(), "part %d %d %d %d %f %f %f %f %n", &part.x, &part.y, &part.w, &part.h,
                        &part.viewX, &part.viewY, &part.viewW, &part.viewH, &used) == 8 &&
            used > 0) {
            std::string name = line.substr(std::size_t(used));
            // Each number is checked before it reaches the rasteriser: the rectangle must fit a
            // texture and the view must be finite with positive sides. Only the first part listed
            // for a picture is taken.
            if (part.x < 0 || part.y < 0 || part.w < 1 || part.h < 1 || part.w > m_largestTexture ||
                part.h > m_largestTexture || !std::isfinite(part.viewX) || !std::isfinite(part.viewY) ||
                !(part.viewW > 0) || !(part.viewH > 0) || !std::isfinite(part.viewW) || !std::isfinite(part.viewH) ||
                !artFile(name, svg) || m_rememberedParts.count(name))
                continue;
            PendingRaster r;
            r.remembered = true;
            r.svgData = std::make_shared<std::string>();
            r.surface = surfaceSlot();
            // The job holds copies and shared pointers only, so it does not matter to it when the
            // remembered entry is moved or erased.
            r.job = m_jobs->add([svg, data = r.svgData, surface = r.surface, part] {
                if (readFile(svg, *data)) *surface = rasterisePart(*data, part);
            });
            m_rememberedParts.emplace(name, std::pair{part, std::move(r)});
            continue;
        }
        used = 0;
        // For "320 1 sky" this gives size 320, wide 1 and used 6, the position where the name
        // begins.
        if (std::sscanf(line.c_str(), "%d %d %n", &size, &wide, &used) != 2 || used <= 0) continue;
        std::string name = line.substr(std::size_t(used));
        // Draws look rasters up by rasterSize's results, so another size would never be collected:
        // 300 is refused, as it would be asked for as 320.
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

// Moves the rasters started ahead into the picture just loaded, where svgRaster and partRaster
// look for them. The remembered entries are erased even if the picture failed or is no SVG, so
// they are handed over at most once.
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
    // A size describes the longer side, so a raster made for the other orientation is left out;
    // the file's shape may have changed since the list was written.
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
    // Only remembered jobs are dropped here; those queued by preparePicture may still be drawn.
    for (auto& [name, p] : m_pictures) {
        for (auto it = p.pendingRasters.begin(); it != p.pendingRasters.end();)
            it = it->second.remembered ? p.pendingRasters.erase(it) : std::next(it);
        if (p.pendingPart && p.pendingPart->remembered) p.pendingPart.reset();
    }
    std::string text;
    // A picture drawn several times at one size gives the same line each time; the set keeps the
    // first and the order of the list.
    std::unordered_set<std::string> written;
    for (const auto& [name, raster] : m_firstFrameRasters) {
        std::string line = std::to_string(raster.first) + " " + (raster.second ? "1 " : "0 ") + name + "\n";
        if (written.insert(line).second) text += line;
    }
    for (const auto& [name, part] : m_firstFrameParts) {
        // numberText makes the view read back as the same floats, so that the part can compare
        // equal to the one computed at the next start.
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

// Queues one probe for each SVG in the art folder. picture() collects a probe when its name is
// first asked for; PNGs are loaded there directly.
void SdlRenderer::probeAllPictures() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An unreadable folder or a failing step sets ec and ends the loop quietly; picture() still
    // finds files that were not reached.
    for (fs::directory_iterator it(fs::path(m_root) / "art", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code typeEc;
        if (path.extension() != ".svg" || !fs::is_regular_file(path, typeEc)) continue;
        std::string name = path.stem().string();
        auto probe = std::make_shared<SvgProbe>();
        std::string prefix = "picture '" + name + "': ";
        // The job shares ownership of the probe it fills, so the result has a place to go whatever
        // becomes of the pending entry.
        auto job = m_jobs->add([probe, path, prefix] { *probe = probeSvg(path, prefix); });
        m_pendingProbes.emplace(std::move(name), PendingProbe{std::move(job), std::move(probe)});
    }
}

// Returns the source scaled to w by h, making the copy on first use and reusing it afterwards. It
// draws into the copy in the middle of a frame, so the frame's target and clip and the source's
// tint are put back before it returns.
SDL_Texture* SdlRenderer::sizedCopy(SDL_Texture* source, SizedCopies& copies, int w, int h, bool turned,
                                    std::size_t most) {
    const std::uint64_t key = copyKey(w, h, turned);
    auto found = copies.find(key);
    if (found == copies.end()) {
        // At the limit the copies unused for longest make way first, which keeps the map at no
        // more than most entries after the insertion.
        while (!copies.empty() && copies.size() >= most) {
            auto oldest = std::min_element(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
                return a.second.lastUsed < b.second.lastUsed;
            });
            release(oldest->second.texture);
            copies.erase(oldest);
        }
        // In the source's format: blending then runs through the same blitter as it would from
        // the renderer's own scaled copy, to the bit. One to be turned is in the format SDL
        // scales into before turning.
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (!turned) SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr);
        // Room is made before the texture is created. Trimming may release anything not stamped
        // with this frame, so a source held in those caches must already carry the current stamp.
        trimCaches(std::size_t(w) * std::size_t(h) * 4);
        SDL_Texture* t = counted(SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!t) return nullptr;
        // Scaled as a draw at this size scales it, before tint and blending, which come with the copy.
        Uint8 r, g, b, a;
        SDL_GetTextureColorMod(source, &r, &g, &b);
        SDL_GetTextureAlphaMod(source, &a);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        // The new target's contents are undefined, so the source's pixels, alpha included, replace
        // them instead of being blended over them.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(m_renderer, t);
        SDL_RenderCopy(m_renderer, source, nullptr, nullptr);
        SDL_SetRenderTarget(m_renderer, m_frames[m_drawing]);
        // Switching to a texture target resets SDL's clip, so it is set again from the renderer's
        // own record.
        SDL_Rect clip{m_clip.x, m_clip.y, m_clip.w, m_clip.h};
        SDL_RenderSetClipRect(m_renderer, m_clipped ? &clip : nullptr);
        SDL_SetTextureColorMod(source, r, g, b);
        SDL_SetTextureAlphaMod(source, a);
        SDL_SetTextureUserData(t, SDL_GetTextureUserData(source));
        // A turn samples the copy as it would the source.
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(source, &mode);
        SDL_SetTextureScaleMode(t, mode);
        // The lookup is repeated through emplace because trimming may have erased entries of this
        // same map.
        found = copies.emplace(key, Sized{t, m_frame}).first;
    }
    found->second.lastUsed = m_frame;
    return found->second.texture;
}

int SdlRenderer::rasterFor(const Picture& p, float drawW, float drawH) {
    // The larger ratio is taken so that neither side has to be enlarged. A 200 by 100 picture
    // drawn at 300 by 120 has ratios 1.5 and 1.2, needs 300 on its longer side and gets the 320
    // raster. The picture's size must not be zero.
    float scale = std::max(drawW / p.width, drawH / p.height);
    return rasterSize(float(p.width >= p.height ? p.width : p.height) * scale);
}

// Gives the longer side and leaves the other at 0 to follow the shape. It uses only its arguments,
// so it runs on a worker or on the drawing thread alike; the caller owns the surface, which is
// null on failure.
SDL_Surface* SdlRenderer::rasterise(const std::string& svgData, bool wide, int size) {
    SDL_RWops* rw = SDL_RWFromConstMem(svgData.data(), int(svgData.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, wide ? size : 0, wide ? 0 : size);
    SDL_RWclose(rw);
    return s;
}

// Finds the piece of an oversized picture that is visible, in output pixels and in viewBox units,
// so that only this piece is rasterised. False sends the caller to the whole picture's raster.
// Turned and mirrored quads are refused, as their visible piece is not a plain rectangle of the
// viewBox.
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
    // A quad that fits the screen both ways gains nothing from cutting; the half pixel absorbs
    // rounding.
    if (q.w <= sx1 - sx0 + 0.5 && q.h <= sy1 - sy0 + 0.5) return false;
    const double x0 = double(q.cx) - q.w / 2.0, y0 = double(q.cy) - q.h / 2.0;
    // Starts are rounded down and ends up, so the whole pixels cover the visible area completely.
    const int px0 = int(std::floor(std::max(x0, sx0))), py0 = int(std::floor(std::max(y0, sy0)));
    const int px1 = int(std::ceil(std::min(x0 + q.w, sx1))), py1 = int(std::ceil(std::min(y0 + q.h, sy1)));
    if (px1 <= px0 || py1 <= py0 || px1 - px0 > m_largestTexture || py1 - py0 > m_largestTexture) return false;
    const double ux = p.viewW / double(q.w), uy = p.viewH / double(q.h);  // viewBox units an output pixel
    // With a viewBox 100 units wide from 0, drawn 2000 pixels wide from x -500 on a 1000 pixel
    // screen, a pixel is 0.05 units. The part then runs from pixel 0 for 1000 pixels, showing
    // units 25 to 75.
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
    // Passing npos on lets the single test below cover both a missing root and an unclosed one.
    std::size_t end = start == std::string::npos ? start : svgData.find('>', start);
    if (end == std::string::npos) return nullptr;
    std::string tag = svgData.substr(start, end - start);
    // The old attributes must go before the new ones are added, as XML does not allow an attribute
    // twice in one tag.
    for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"}) tag = withoutAttribute(tag, name);
    tag += " width=\"" + std::to_string(part.w) + "\" height=\"" + std::to_string(part.h) + "\" viewBox=\"" +
           numberText(part.viewX) + " " + numberText(part.viewY) + " " + numberText(part.viewW) + " " +
           numberText(part.viewH) + "\" preserveAspectRatio=\"none\"";
    const std::string cut = svgData.substr(0, start) + tag + svgData.substr(end);
    // SDL reads this memory in place, so cut has to live until the load is over.
    SDL_RWops* rw = SDL_RWFromConstMem(cut.data(), int(cut.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    return s;
}

// Keeps one part for each picture and remakes it only when the rectangle changes. Returns null
// when the part cannot be made.
SdlRenderer::Raster* SdlRenderer::partRaster(Picture& p, const ScreenPart& at) {
    if (!p.part.texture || !(p.partAt == at)) {
        SDL_Surface* s = nullptr;
        if (p.pendingPart && p.pendingPartAt == at) {
            // The wait for the worker is used to warm the renderer up; finish then makes the
            // result ready to take.
            if (!p.pendingPart->job->done()) warmUp();
            JobPool::finish(p.pendingPart->job);
            // Taking the pointer out leaves null in the slot, so its deleter does not free the
            // surface a second time.
            s = std::exchange(*p.pendingPart->surface, nullptr);
            // A remembered part counts only when it was made from the picture as loaded now.
            if (p.pendingPart->remembered && s && *p.pendingPart->svgData != p.svgData) {
                SDL_FreeSurface(s);
                s = rasterisePart(p.svgData, at);
            }
        } else {
            s = rasterisePart(p.svgData, at);
        }
        // Also drops a pending part made for another rectangle, which this draw has overtaken.
        p.pendingPart.reset();
        if (s) trimCaches(std::size_t(s->w) * std::size_t(s->h) * 4);
        SDL_Texture* t = s ? counted(textureFrom(m_renderer, s)) : nullptr;
        if (!t) return nullptr;
        // The old part goes only once its replacement exists. Trimming may already have released
        // it, which release() accepts.
        release(p.part.texture);
        p.part = Raster{t, m_frame, {}};
        p.partAt = at;
    }
    p.part.lastUsed = m_frame;
    return &p.part;
}

// Looks for an existing copy at the quad's whole-pixel size and never makes one. Null also covers
// a quad exactly as large as the raster, which needs no copy.
SdlRenderer::Sized* SdlRenderer::copyFor(Raster& r, const Quad& q) {
    const int iw = static_cast<int>(std::fabs(q.w)), ih = static_cast<int>(std::fabs(q.h));
    if (!m_surface || iw <= 0 || ih <= 0 || (iw == r.w && ih == r.h)) return nullptr;
    auto found = r.sized.find(copyKey(iw, ih, turning(q)));
    return found != r.sized.end() && found->second.texture ? &found->second : nullptr;
}

// Stamps what this quad is expected to use with the current frame, since trimCaches passes over
// entries stamped so. It creates nothing; a size not cached yet is simply skipped.
void SdlRenderer::keepCached(Picture& p, const Quad& q) {
    const float w = std::fabs(q.w), h = std::fabs(q.h);
    if (p.part.texture) p.part.lastUsed = m_frame;
    const std::uint64_t key = copyKey(int(w), int(h), turning(q));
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

// Cached textures must enter through here and leave through release(), or m_cachedBytes drifts
// away from what is held.
SDL_Texture* SdlRenderer::counted(SDL_Texture* t) {
    m_cachedBytes += bytesOf(t);
    return t;
}

void SdlRenderer::release(SDL_Texture*& t) {
    if (!t) return;
    // The size is read before the texture is destroyed, and the subtraction is capped so that the
    // unsigned total cannot wrap below zero.
    m_cachedBytes -= std::min(m_cachedBytes, bytesOf(t));
    // evictUnused and trimCaches test the same pointer afterwards to find emptied entries, so
    // destroy has to leave it null.
    destroy(t);
}

std::size_t SdlRenderer::cacheBudget() const {
    // A 1920 by 1080 output counts 8,294,400 bytes a screen. Widening each factor first keeps the
    // product from overflowing int.
    return std::size_t(kCachedScreens) * std::size_t(m_view.outW) * std::size_t(m_view.outH) * 4;
}

// Makes room for the given number of bytes by releasing the longest unused textures first. The
// budget is soft: textures used in this frame are kept even if the total stays above it, and
// outside a frame nothing is trimmed.
void SdlRenderer::trimCaches(std::size_t adding) {
    if (!m_inFrame || m_cachedBytes + adding <= cacheBudget()) return;
    // Holds pointers into the maps, so no entry may be erased until the releasing loop is done;
    // emptied entries are removed in a second pass.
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
    // Leaving raster entries in place also keeps the iterator valid that svgRaster holds across
    // its call to this method.
    for (auto& [name, p] : m_pictures) {
        for (auto& [size, r] : p.rasters) dropEmpty(r.sized);
        dropEmpty(p.pngSized);
    }
    dropEmpty(m_texts);
}

// Returns the raster for this draw size, made by a waiting job if there is one and on the spot if
// not. Null means that rasterising or uploading failed, and a later call tries again.
SdlRenderer::Raster* SdlRenderer::svgRaster(Picture& p, float drawW, float drawH) {
    int size = rasterFor(p, drawW, drawH);
    auto found = p.rasters.find(size);
    // An entry without a texture is one whose raster was released while its copies remained; it is
    // filled again rather than replaced.
    if (found == p.rasters.end() || !found->second.texture) {
        SDL_Surface* s = nullptr;
        if (auto pending = p.pendingRasters.find(size); pending != p.pendingRasters.end()) {
            // Without a finished result this thread would only wait, so the warm-up is fitted in
            // here.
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
        // Noted before textureFrom frees the surface; copyFor compares the quad's size with these.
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
    // Set before the work, so a failed attempt is not repeated.
    m_warmedUp = true;
    SDL_Rect clip{};
    // The frame is already under way when this runs, so clip, blend mode and draw colour are saved
    // here and put back at the end.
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
                // Tint, alpha, turn and flip are all set, so the draw takes the general path and
                // not a plain copy.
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
        // SDL batches its commands; the flush sends them to the driver now instead of with the
        // frame's next draws.
        SDL_RenderFlush(m_renderer);
    }
    // The target comes first, because switching it resets the clip that is set next. It also takes
    // scratch out of use before it is destroyed.
    SDL_SetRenderTarget(m_renderer, m_frames[m_drawing]);
    SDL_RenderSetClipRect(m_renderer, clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, drawBlend);
    SDL_SetRenderDrawColor(m_renderer, cr, cg, cb, ca);
    if (scratch) SDL_DestroyTexture(scratch);
}

// Announces a draw to come, so that the workers can rasterise while the frame is still being put
// together. The draw collects the result through svgRaster or partRaster, and evictUnused drops it
// if that draw never happens.
void SdlRenderer::preparePicture(const std::string& name, const Quad& at, Color tint) {
    const Quad q = onOutput(at);
    float w = std::fabs(q.w), h = std::fabs(q.h);
    // A draw that would show nothing does not even load its picture.
    if (clamp01(tint.a) <= 0 || !finite(q) || w <= 0 || h <= 0) return;
    Picture& p = picture(name);
    if (!p.ok) return;
    // Marked before the frame draws anything, so that nothing it draws is let go to make room.
    keepCached(p, q);
    if (!p.svg) return;
    // The pool's jobs outlive nothing they touch: the data and the result are shared with them.
    ScreenPart part;
    if (screenPart(p, q, part)) {
        // The part is ready or already on its way; any other pending part is replaced below.
        if ((p.part.texture && p.partAt == part) || (p.pendingPart && p.pendingPartAt == part)) return;
        auto data = std::make_shared<const std::string>(p.svgData);
        auto surface = surfaceSlot();
        auto job = m_jobs->add([data, surface, part] { *surface = rasterisePart(*data, part); });
        p.pendingPart = PendingRaster{std::move(job), std::move(surface), m_frame};
        p.pendingPartAt = part;
        return;
    }
    int size = rasterFor(p, w, h);
    // A sized copy is enough, since the draw can use it without the raster.
    if (auto r = p.rasters.find(size); r != p.rasters.end() && (r->second.texture || copyFor(r->second, q))) return;
    if (p.pendingRasters.count(size)) return;
    auto data = std::make_shared<const std::string>(p.svgData);
    auto surface = surfaceSlot();
    bool wide = p.width >= p.height;
    auto job = m_jobs->add([data, surface, wide, size] { *surface = rasterise(*data, wide, size); });
    // The frame number records when the job was queued, and evictUnused ages uncollected results
    // by it.
    p.pendingRasters.emplace(size, PendingRaster{std::move(job), std::move(surface), m_frame});
}

// Registers pixels handed in as a picture under this name: three bytes a pixel, rows without
// padding. False leaves an earlier picture of that name as it was.
bool SdlRenderer::makePicture(const std::string& name, const Image& pixels) {
    if (!m_renderer || pixels.empty() || pixels.rgb.size() < std::size_t(pixels.width) * pixels.height * 3)
        return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    // Copied row by row because SDL pads its rows: five pixels take 15 bytes in the source but 16
    // in the surface.
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch,
                    pixels.rgb.data() + std::size_t(y) * pixels.width * 3, std::size_t(pixels.width) * 3);
    SDL_Texture* t = counted(textureFrom(m_renderer, s));
    if (!t) return false;
    // Comes after the upload has worked, so that a failure above does not cost the picture already
    // there.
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
    // For a picture that failed to load there is no texture, and release() does nothing. Erasing
    // the entry makes the next lookup go to the disk again.
    release(it->second.png);
    destroyAll(it->second.pngSized);
    m_pictures.erase(it);
}

// May load the picture, and wait for its probe, on first use. On failure w and h are left as they
// were.
bool SdlRenderer::pictureSize(const std::string& name, int& w, int& h) {
    Picture& p = picture(name);
    if (!p.ok) return false;
    w = p.width;
    h = p.height;
    return true;
}

bool SdlRenderer::checkPicture(const std::string& name, std::string& error) {
    Picture& p = picture(name);
    // Written only on failure, so a message already in error survives a successful check.
    if (!p.ok) error = p.error;
    return p.ok;
}

}  // namespace scrub
