#include "backends/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <cmath>

#include "backends/sdl/sdl_renderer_parts.hpp"
#include "base/log.hpp"

namespace scrub {

using namespace renderer_parts;

void renderer_parts::turnedHalfSize(float w, float h, float deg, float& hx, float& hy) {
    float rad = deg * 3.14159265358979f / 180.f;
    float cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    hx = (w * cs + h * sn) / 2;
    hy = (w * sn + h * cs) / 2;
}

bool SdlRenderer::outsideClip(float cx, float cy, float hx, float hy) const {
    // Rounding and filtering reach a pixel or two past the exact edges.
    constexpr float margin = 3;
    if (!m_clipped) return false;
    return cx + hx + margin <= float(m_clip.x) || cx - hx - margin >= float(m_clip.x + m_clip.w) ||
           cy + hy + margin <= float(m_clip.y) || cy - hy - margin >= float(m_clip.y + m_clip.h);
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
    } else if (m_surface && !cut) {
        // SDL's software renderer scales a picture anew at every draw, and scales the part left
        // by a clip on a grid of its own, which would leave seams where part of the screen is
        // drawn again. A copy at the drawn size is blitted pixel for pixel instead: the same
        // pixels, clipped exactly. The size is what the renderer makes of the rectangle. A
        // turned or mirrored picture it scales into a surface of its own before turning it, at
        // several times the cost of the turn; from the copy it only turns it, to the same pixels.
        int iw = static_cast<int>(w), ih = static_cast<int>(h);
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        if (iw > 0 && ih > 0 && (iw != tw || ih != th)) {
            SizedCopies& copies = raster ? raster->sized : p.pngSized;
            if (SDL_Texture* sized = sizedCopy(t, copies, iw, ih, turning(q),
                                               p.made && !raster ? 1 : kSizedCopiesPerPicture)) {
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
    // A turn goes about the middle of the rectangle asked for, whole pixels drawn or not.
    const SDL_FPoint middle{std::fabs(q.w) / 2, std::fabs(q.h) / 2};
    SDL_RenderCopyExF(m_renderer, t, nullptr, &dst, q.rotation, turned || flip ? &middle : nullptr,
                      static_cast<SDL_RendererFlip>(flip));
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

}  // namespace scrub
