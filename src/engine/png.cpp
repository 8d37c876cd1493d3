/*
 * Checks an image, turns it into PNG bytes and hands them to an atomic file write. The bytes come
 * from the installed encoder when there is one, otherwise from a built-in writer that stores the
 * pixels uncompressed. That writer nests its output: filtered rows go into a zlib stream, the
 * stream into a chunk, and the chunks follow the signature.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/files.hpp"
#include "engine/render.hpp"

namespace scrub {

namespace {

PngEncoder& installed() {
    static PngEncoder encoder = nullptr;
    return encoder;
}

// Passing an earlier result as crc continues that checksum over more data, since the inversion on
// entry undoes the one on return.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG and the zlib trailer need: 0x01020304 is written as 01 02 03
// 04.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the body alone, while the checksum covers type and body; hence from is taken
// after the length is written. type must have at least four characters.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    put32(out, static_cast<std::uint32_t>(body.size()));
    std::size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(out.data() + from, out.size() - from));
}

// RGB rows, each after a "none" filter byte, in stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> plainPng(const Image& img) {
    std::vector<std::uint8_t> raw;
    const std::size_t row = std::size_t(img.width) * 3;
    raw.reserve((row + 1) * img.height);
    for (int y = 0; y < img.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), img.rgb.begin() + y * row, img.rgb.begin() + (y + 1) * row);
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    // Adler-32 runs over the raw rows, filter bytes included, but not over the block headers added
    // below.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes, so 70000 raw bytes become blocks of 65535 and
    // 4465, with only the second flagged as final.
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        // Length and its complement go low byte first, unlike put32: n = 7 gives 07 00 F8 FF.
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    }
    put32(z, (b << 16) | a);

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(img.width));
    put32(header, static_cast<std::uint32_t>(img.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace

void setPngEncoder(PngEncoder encoder) { installed() = encoder; }

bool savePng(const Image& img, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot save '" + path + "': " + why;
        return false;
    };
    // The signs are tested before the casts to an unsigned type, and the size match keeps
    // plainPng's row copies inside rgb.
    if (img.width <= 0 || img.height <= 0 || img.rgb.size() != std::size_t(img.width) * img.height * 3)
        return fail("the image is empty or its size does not match its pixels");
    std::string bytes, why;
    if (PngEncoder encoder = installed()) {
        if (!encoder(img, bytes, why)) return fail(why);
    } else {
        const std::vector<std::uint8_t> plain = plainPng(img);
        bytes.assign(plain.begin(), plain.end());
    }
    // fail returns false, so the result is true only when the write succeeded.
    return writeFileAtomically(path, bytes, why) || fail(why);
}

}  // namespace scrub
