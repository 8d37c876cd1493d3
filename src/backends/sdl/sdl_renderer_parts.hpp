#pragma once
// What the parts of SdlRenderer's implementation share; none of it is part of its interface.

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/math.hpp"
#include "engine/render.hpp"

namespace scrub::renderer_parts {

inline constexpr int kMaxRaster = 2048;
// Caches drop what has not been drawn for this many frames, so scale animations and changing
// texts do not pile up textures.
inline constexpr std::uint64_t kEvictAfterFrames = 300;
inline constexpr std::uint64_t kEvictEveryFrames = 120;
// Copies of a picture at the sizes it is drawn at; a size animation replaces the oldest.
inline constexpr std::size_t kSizedCopiesPerPicture = 4;
inline constexpr int kMostUpdateAreas = 8;
// The caches of pictures and texts hold at most this many screens' pixels beyond what the frame
// being drawn uses: what the last screen drew goes first when the next one needs room.
inline constexpr int kCachedScreens = 3;

inline Uint8 to8(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.f)); }

inline bool finite(const Quad& q) {
    return std::isfinite(q.cx) && std::isfinite(q.cy) && std::isfinite(q.w) && std::isfinite(q.h) &&
           std::isfinite(q.rotation);
}

// Whether SDL turns or mirrors a picture drawn at q rather than copying it.
inline bool turning(const Quad& q) { return std::fmod(q.rotation, 360.f) != 0 || q.w < 0 || q.h < 0; }

// The key of a copy at w x h. SDL scales a picture it turns or mirrors into a surface of its own
// format first; a copy to be turned is made in that format, kept apart from one drawn as it is.
inline std::uint64_t copyKey(int w, int h, bool turned) {
    return (turned ? std::uint64_t(1) << 63 : 0) | std::uint64_t(std::uint32_t(w)) << 32 | std::uint32_t(h);
}

// A texture's user data marks it as fully opaque.
inline void* const kOpaque = reinterpret_cast<void*>(1);

SDL_Texture* textureFrom(SDL_Renderer* r, SDL_Surface* s);

// Where a worker leaves the surface it made; whatever is left in it is freed with the last owner.
std::shared_ptr<SDL_Surface*> surfaceSlot();

inline void destroy(SDL_Texture*& t) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
}

inline std::size_t bytesOf(SDL_Texture* t) {
    int w = 0, h = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
    return std::size_t(w) * std::size_t(h) * 4;
}

// Half the width and height of the box around a w x h rectangle turned by deg about its centre.
void turnedHalfSize(float w, float h, float deg, float& hx, float& hy);

}  // namespace scrub::renderer_parts
