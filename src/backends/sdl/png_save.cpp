/*
 * Encodes an image to PNG in memory by giving SDL_image a stream whose callbacks work on a string.
 * The callbacks find their PngSink through the stream's data1 pointer, so the sink must outlive
 * the stream. The caller's string is replaced only after a successful encode; on failure it is
 * left alone and error gets the reason.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "backends/sdl/png_save.hpp"

namespace scrub {

namespace {
// A growing memory buffer as an SDL stream: SDL_image encodes into it, and the caller writes the
// bytes with the one atomic writer rather than SDL_image opening the path itself.
struct PngSink {
    std::string bytes;
    std::size_t at = 0;
};

PngSink& sinkOf(SDL_RWops* rw) { return *static_cast<PngSink*>(rw->hidden.unknown.data1); }

Sint64 sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(sinkOf(rw).bytes.size()); }

Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    PngSink& s = sinkOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s.at) : Sint64(s.bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    // Seeking past the end is accepted and leaves the string as it is; a later write fills the gap
    // with zero bytes through resize.
    s.at = static_cast<std::size_t>(base + offset);
    return Sint64(s.at);
}

size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    PngSink& s = sinkOf(rw);
    std::size_t n = size * count;
    // Grows only for the part past the end: with 10 bytes held and at = 8, writing 4 resizes to 12
    // and overwrites bytes 8 and 9.
    if (s.bytes.size() < s.at + n) s.bytes.resize(s.at + n);
    std::memcpy(s.bytes.data() + s.at, data, n);
    s.at += n;
    return count;
}

int sinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

bool sdlEncodePng(const Image& img, std::string& bytes, std::string& error) {
    // SDL only reads through this pointer while encoding.
    void* pixels = const_cast<std::uint8_t*>(img.rgb.data());
    // The surface borrows the pixels, so img must stay alive until it is freed. The pitch of width
    // * 3 means rows packed without padding.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, img.width, img.height, 24, img.width * 3,
                                                        SDL_PIXELFORMAT_RGB24);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        SDL_FreeSurface(s);
        return false;
    }
    PngSink sink;
    rw->size = sinkSize;
    rw->seek = sinkSeek;
    rw->read = sinkRead;
    rw->write = sinkWrite;
    rw->close = sinkClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    // The final 1 has SDL_image close the stream, which frees rw through sinkClose; freeing it
    // here as well would be a double free.
    const bool ok = IMG_SavePNG_RW(s, rw, 1) == 0;
    SDL_FreeSurface(s);
    if (!ok) {
        error = IMG_GetError();
        return false;
    }
    bytes = std::move(sink.bytes);
    return true;
}

}  // namespace scrub
