/*
 * Turns strings into textures and puts them on the screen. Measuring and drawing share one path:
 * text() works out the output's point size, gets that font, then finds the texture in m_texts or
 * renders it, so a string measured first is already cached when drawn with the same size, width
 * and alignment. Callers give sizes in virtual pixels, while textures are made at the output's
 * size. Fonts are opened once per point size and kept in m_fonts.
 */
#include "backends/sdl/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "backends/sdl/sdl_renderer_parts.hpp"
#include "base/log.hpp"

namespace scrub {

using namespace renderer_parts;

std::size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    // Multiplying before each xor makes the order count, so a size of 24 with a wrap of 32 does
    // not simply cancel against the two swapped.
    for (int v : {k.size, k.wrap, k.align, k.points}) h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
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
    // Opened only as a trial and closed again: m_fonts and m_fontFailed stay as they were, so a
    // check never changes what font() does later.
    TTF_Font* f = TTF_OpenFont(m_fontPath.c_str(), 24);
    if (!f) {
        error = "font '" + m_fontPath + "': " + TTF_GetError();
        return false;
    }
    TTF_CloseFont(f);
    return true;
}

TTF_Font* SdlRenderer::font(int pointSize) {
    // One failure at any size ends all text: even sizes already in m_fonts are refused from then
    // on. That keeps the error to a single log line instead of one per draw.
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
        // At least one character goes on each line, or a width narrower than a glyph would leave
        // the loop standing at the same place for ever.
        fits = std::max(fits, 1);
        std::size_t i = at, lastBreak = std::string::npos, end = std::string::npos;
        for (int count = 0; i < text.size();) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            // Steps over a whole UTF-8 character, since fits counts characters and not bytes; the
            // min keeps a sequence cut short from running past the end.
            i = std::min(text.size(), i + len);
            ++count;
            if (wrapsAt(char(c))) {
                lastBreak = i;
                // A carriage return just before a newline does not end the line itself; the
                // newline after it does.
                if (c == '\n' || (c == '\r' && (i >= text.size() || text[i] != '\n'))) {
                    end = i;
                    break;
                }
            }
            if (count == fits) break;
        }
        // A hard break wins, then the last blank if text is left over, then wherever the width ran
        // out. With "one two" and room for five characters, the scan stops after "one t", goes
        // back to 4 and leaves "one"; the next round reaches the end of the text and takes "two"
        // whole.
        std::size_t next = end != std::string::npos                            ? end
                           : lastBreak != std::string::npos && i < text.size() ? lastBreak
                                                                               : i;
        std::size_t stop = next;
        while (stop > at && wrapsAt(text[stop - 1])) --stop;
        out.append(text, at, stop - at);
        out += '\n';
        at = next;
    }
    // The newline after the last line would otherwise add an empty line to the texture's height.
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
        // Only when the virtual and output sizes are the same can SDL_ttf do the wrapping itself.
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
        // Room is made before the new entry is in m_texts, so the trim cannot drop the text being
        // asked for. The size passed is four bytes a pixel: 200 x 50 asks for 40000.
        trimCaches(std::size_t(s->w) * std::size_t(s->h) * 4);
        e.texture = counted(textureFrom(m_renderer, s));
        if (!e.texture) return nullptr;
        found = m_texts.emplace(std::move(key), e).first;
    }
    found->second.lastUsed = m_frame;
    // Points into m_texts, so it holds only while the entry stays cached; use it before asking for
    // another text, which may trim.
    return &found->second;
}

int SdlRenderer::outputPoints(float pointSize) const {
    // Never below 1, even where a small scale rounds to 0. 24 points at a view scale of 1.5 become
    // 36.
    return std::max(1, static_cast<int>(std::lround(pointSize * m_view.scale)));
}

std::u32string SdlRenderer::missingGlyphs(const std::string& text) {
    std::u32string missing;
    TTF_Font* f = font(32);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte, and each following byte adds six. For the bytes
        // C3 A9, C3 leaves 3, and 3 shifted by six with 29 added gives E9.
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        if (cp == '\n') continue;
        // Without a font every character counts as missing. Each is listed once, in order of first
        // appearance.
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
    // 101 output pixels at a view scale of 1.5 are 67.3 virtual ones, reported as 68.
    h = m_view.scale == 1 ? e->h : static_cast<int>(std::ceil(float(e->h) / m_view.scale));
    return true;
}

void SdlRenderer::drawText(const std::string& s, int points, const Quad& at, TextAlign align, Color c) {
    drawScaledText(s, points, 1, at, align, c);
}

void SdlRenderer::drawScaledText(const std::string& s, int points, float scale, const Quad& at, TextAlign align, Color c) {
    float alpha = clamp01(c.a);
    // Written as !(scale > 0) so that NaN is turned away too, before it is used as a divisor
    // below.
    if (!m_inFrame || s.empty() || points <= 0 || alpha <= 0 || !finite(at) || !(scale > 0) || !std::isfinite(scale))
        return;
    const Quad box = onOutput(at);
    float bw = std::fabs(box.w);
    // The wrap width is taken back to the unscaled size, where lines are broken: a box 200 wide at
    // scale 2 wraps at 100, so scaling text and box together keeps the same lines.
    TextEntry* found = text(s, points, scale, std::fabs(at.w) / scale, align);
    if (!found) return;
    TextEntry& e = *found;
    float left = box.cx - bw / 2;
    float x = align == TextAlign::Left ? left : align == TextAlign::Center ? box.cx - e.w / 2.f : left + bw - e.w;
    float y = box.cy - e.h / 2.f;
    {
        // Turned about the box's centre: the text's own centre turns with it.
        float ox = x + e.w / 2.f - box.cx, rad = box.rotation * 3.14159265358979f / 180.f;
        // ox is how far the text's centre lies from the box's. Left-aligned text 100 wide in a box
        // of 300 has -100, and a quarter turn puts its centre 100 above the box's.
        float hx = 0, hy = 0;
        turnedHalfSize(float(e.w), float(e.h), box.rotation, hx, hy);
        if (outsideClip(box.cx + ox * std::cos(rad), box.cy + ox * std::sin(rad), hx, hy)) return;
    }
    // Set at every draw, because the cached texture still carries the colour and alpha of whoever
    // drew it last.
    SDL_SetTextureColorMod(e.texture, to8(c.r), to8(c.g), to8(c.b));
    SDL_SetTextureAlphaMod(e.texture, to8(alpha));
    SDL_FRect dst{x, y, float(e.w), float(e.h)};
    // Measured from the corner of dst, as SDL expects; it may lie outside the text when that is
    // narrower than its box.
    SDL_FPoint centre{box.cx - x, box.cy - y};
    SDL_RenderCopyExF(m_renderer, e.texture, nullptr, &dst, box.rotation, &centre, SDL_FLIP_NONE);
}

}  // namespace scrub
