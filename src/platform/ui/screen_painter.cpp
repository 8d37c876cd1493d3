/*
 * Records each UI frame as a list of draw calls, compares it with the list last shown and sends
 * the renderer only what has to be redrawn. ScreenPainter keeps two lists: it records into the one
 * not on screen, and swaps their roles only after drawing. DrawList estimates the pixels each call
 * can touch, and Area joins those of the differing calls into one rectangle. An empty rectangle
 * skips the frame, a partial one is offered to the renderer as an update, and otherwise the whole
 * list is replayed.
 */
#include "platform/ui/screen_painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/ui_system.hpp"

namespace scrub {

namespace {
// Bit-exact: a value that changed in any way changes the picture, and NaN equals itself.
template <class T>
bool sameBits(const T& a, const T& b) {
    // This compares padding as well, so use it only for plain types without any. 0.0 and -0.0
    // count as different, which costs at most a needless redraw.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// The pooled strings stay, to be overwritten by keep() in later frames.
void DrawList::clear() {
    m_commands.clear();
    m_poolUsed = 0;
    m_begun = false;
}

// Commands hold an index, which stays right when the pool grows.
std::uint32_t DrawList::keep(const std::string& s) {
    if (m_poolUsed == m_pool.size()) m_pool.emplace_back();
    m_pool[m_poolUsed] = s;
    return m_poolUsed++;
}

void DrawList::beginFrame(Color clear) {
    m_commands.clear();
    m_poolUsed = 0;
    m_clear = clear;
    m_begun = true;
}

namespace {
// What a renderer leaves untouched: a call that covers nothing.
bool invisible(Color c) { return clamp01(c.a) <= 0; }
// A negative half width marks such a call, and Area::add skips it. Zero would not do, since the
// margin would still widen it to a few pixels.
constexpr float kNothing = -1;
}  // namespace

// Sizes may be negative, so the half extents use absolute values; a negative width would otherwise
// pass for kNothing.
void DrawList::drawPicture(const std::string& picture, const Quad& q, Color tint) {
    float hw = invisible(tint) ? kNothing : std::fabs(q.w) / 2;
    m_commands.push_back({Kind::Picture, TextAlign::Left, 0, keep(picture), q, tint, true, hw, std::fabs(q.h) / 2});
}

void DrawList::drawRect(const Quad& q, Color c) {
    float hw = invisible(c) ? kNothing : std::fabs(q.w) / 2;
    m_commands.push_back({Kind::Rect, TextAlign::Left, 0, 0, q, c, true, hw, std::fabs(q.h) / 2});
}

void DrawList::setClip(const ClipRect* clip) {
    // A clip reaches every later call.
    Quad q = clip ? Quad{clip->x0, clip->y0, clip->x1, clip->y1, 0} : Quad{};
    // A clip borrows the command's fields: pointSize 1 means a clip is set, 0 that it is lifted,
    // and the quad holds the corners. It is left unbounded, so any changed clip redraws the whole
    // screen.
    m_commands.push_back({Kind::Clip, TextAlign::Left, clip ? 1 : 0, 0, q, {}, false});
}

void DrawList::drawText(const std::string& text, int pointSize, const Quad& box, TextAlign align, Color c) {
    Command cmd{Kind::Text, align, pointSize, keep(text), box, c, false};
    // The text's own size, placed in its box as the renderer places it: aligned across the box's
    // width, centred on its height, turned about the box's centre.
    int w = 0, h = 0;
    if (invisible(c)) {
        cmd.bounded = true;
        cmd.halfW = kNothing;
    } else if (m_sizes.textSize(text, pointSize, box.w, align, w, h)) {
        float bw = std::fabs(box.w);
        // Left edge of the text relative to the box's centre. For a text 80 wide in a box 200 wide
        // it is -100, -40 or 20, which puts offX at -60, 0 or 60. If the size is unknown the
        // command stays unbounded and a change redraws everything.
        float left = align == TextAlign::Left ? -bw / 2 : align == TextAlign::Center ? -w / 2.f : bw / 2 - w;
        cmd.bounded = true;
        cmd.halfW = w / 2.f;
        cmd.halfH = h / 2.f;
        cmd.offX = left + w / 2.f;
    }
    m_commands.push_back(cmd);
}

// Texts are compared by content, since each list has its own pool. Rects and clips keep no text;
// their index 0 may not even exist in the pool.
bool DrawList::same(const Command& a, const DrawList& o, const Command& b) const {
    return a.kind == b.kind && a.align == b.align && a.pointSize == b.pointSize && sameBits(a.q, b.q) &&
           sameBits(a.c, b.c) && (a.kind == Kind::Rect || a.kind == Kind::Clip || m_pool[a.text] == o.m_pool[b.text]);
}

bool DrawList::sameAs(const DrawList& o) const {
    if (m_begun != o.m_begun || !sameBits(m_clear, o.m_clear) || m_commands.size() != o.m_commands.size()) return false;
    for (std::size_t i = 0; i < m_commands.size(); ++i)
        if (!same(m_commands[i], o, o.m_commands[i])) return false;
    return true;
}

namespace {
// Grows to cover the screen pixels a call can touch.
struct Area {
    // Starts inside out, so the first add() sets all four edges, and x1 < x0 afterwards means
    // nothing was added.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool whole = false;
    void add(const Quad& q, float offX, float hw, float hh, bool bounded) {
        float rad = q.rotation * 3.14159265358979f / 180.f;
        float c = std::cos(rad), s = std::sin(rad), cs = std::fabs(c), sn = std::fabs(s);
        // Half extents of the upright box around the turned one: at 90 degrees, 50 by 10 becomes
        // 10 by 50.
        float hx = hw * cs + hh * sn, hy = hw * sn + hh * cs;
        // y points down on the screen, so a clockwise turn takes the x axis to (cos, sin).
        float cx = q.cx + offX * c, cy = q.cy + offX * s;
        if (bounded && hw < 0) return;
        // Infinite or NaN bounds cannot be turned into pixel numbers, so they count as the whole
        // screen.
        if (!bounded || !std::isfinite(hx + hy + cx + cy)) {
            whole = true;
            return;
        }
        x0 = std::min(x0, cx - hx);
        y0 = std::min(y0, cy - hy);
        x1 = std::max(x1, cx + hx);
        y1 = std::max(y1, cy + hy);
    }
    PixelRect pixels() const {
        if (whole) return {0, 0, kVirtualWidth, kVirtualHeight};
        if (x1 < x0) return {};
        // Filtering reaches a pixel or so past the edges.
        constexpr float margin = 2;
        // Rounds outwards and clips to the screen: an x span of 10.4 to 20.2 becomes 8 to 23.
        int l = std::max(0, static_cast<int>(std::floor(x0 - margin)));
        int t = std::max(0, static_cast<int>(std::floor(y0 - margin)));
        int r = std::min(kVirtualWidth, static_cast<int>(std::ceil(x1 + margin)));
        int b = std::min(kVirtualHeight, static_cast<int>(std::ceil(y1 + margin)));
        // A change wholly off the screen gives an empty rectangle, which paint() treats as no
        // change.
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
};
}  // namespace

PixelRect DrawList::changedArea(const DrawList& o) const {
    if (m_begun != o.m_begun || !sameBits(m_clear, o.m_clear)) return {0, 0, kVirtualWidth, kVirtualHeight};
    Area area;
    auto add = [&area](const Command& c) { area.add(c.q, c.offX, c.halfW, c.halfH, c.bounded); };
    const std::size_t n = m_commands.size(), m = o.m_commands.size();
    if (n == m) {
        for (std::size_t i = 0; i < n; ++i)
            if (!same(m_commands[i], o, o.m_commands[i])) {
                // Both places count: the old one must be wiped and the new one drawn.
                add(m_commands[i]);
                add(o.m_commands[i]);
            }
        return area.pixels();
    }
    // Calls came or went: what lies between the common beginning and the common end differs.
    std::size_t head = 0, tail = 0;
    while (head < n && head < m && same(m_commands[head], o, o.m_commands[head])) ++head;
    while (tail < n - head && tail < m - head && same(m_commands[n - 1 - tail], o, o.m_commands[m - 1 - tail])) ++tail;
    // Going from A B C to A X B C gives head 1 and tail 2, so only X is added. The tail search
    // stops at the head, so no call is counted in both.
    for (std::size_t i = head; i < n - tail; ++i) add(m_commands[i]);
    for (std::size_t i = head; i < m - tail; ++i) add(o.m_commands[i]);
    return area.pixels();
}

void DrawList::replay(Renderer& r) const {
    r.beginFrame(m_clear);
    replayCalls(r);
    r.endFrame();
}

// All pictures are announced to the renderer before the first call is drawn. The caller must have
// opened the frame or update, and closes it.
void DrawList::replayCalls(Renderer& r) const {
    for (const Command& c : m_commands)
        if (c.kind == Kind::Picture) r.preparePicture(m_pool[c.text], c.q, c.c);
    for (const Command& c : m_commands) {
        switch (c.kind) {
            case Kind::Picture: r.drawPicture(m_pool[c.text], c.q, c.c); break;
            case Kind::Rect: r.drawRect(c.q, c.c); break;
            case Kind::Text: r.drawText(m_pool[c.text], c.pointSize, c.q, c.align, c.c); break;
            case Kind::Clip: {
                ClipRect rect{c.q.cx, c.q.cy, c.q.w, c.q.h};
                r.setClip(c.pointSize ? &rect : nullptr);
                break;
            }
        }
    }
}

// The lists also use the target to measure texts, so it must outlive the painter.
ScreenPainter::ScreenPainter(Renderer& target) : m_target(target), m_lists{DrawList(target), DrawList(target)} {}

bool ScreenPainter::paint(World& w, Color clear) {
    DrawList& next = m_lists[m_shown ^ 1];
    next.clear();
    renderUi(w, next, clear);
    // False until the first full draw, as there is no shown list to compare with before that.
    if (m_valid) {
        PixelRect area = next.changedArea(m_lists[m_shown]);
        // m_shown stays put, so the next frame is still compared with what is really on screen.
        if (area.w == 0) {
            ++m_skipped;
            return false;
        }
        // Only the part that changed is drawn again, when the renderer can keep the rest.
        bool whole = area.w == kVirtualWidth && area.h == kVirtualHeight;
        // When beginUpdate declines, control falls through to the full replay below.
        if (!whole && m_target.beginUpdate(area, next.clearColour())) {
            next.replayCalls(m_target);
            m_target.endFrame();
            m_shown ^= 1;
            ++m_drawn;
            ++m_updated;
            m_pixels += std::uint64_t(area.w) * std::uint64_t(area.h);
            return true;
        }
    }
    next.replay(m_target);
    m_shown ^= 1;
    m_valid = true;
    ++m_drawn;
    m_pixels += std::uint64_t(kVirtualWidth) * kVirtualHeight;
    return true;
}

}  // namespace scrub
