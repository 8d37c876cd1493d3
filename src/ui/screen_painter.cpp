/*
 * Records a frame's drawing calls in a list, compares it with the list of the frame now shown and
 * sends the renderer only what changed. ScreenPainter owns two lists and swaps their roles through
 * m_shown after each frame it draws; a skipped frame leaves the shown list as the base for the
 * next comparison. Recorded calls carry the extent they can touch, and changedAreas merges the
 * boxes of differing calls into a few rectangles. What cannot be bounded falls back to the whole
 * screen.
 */
#include "ui/screen_painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/world.hpp"
#include "ui/ui_system.hpp"

namespace scrub {

namespace {
// Bit-exact: a value that changed in any way changes the picture, and NaN equals itself.
template <class T>
bool sameBits(const T& a, const T& b) {
    // Raw bytes also tell 0 from -0, which costs at most an unneeded redraw.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void DrawList::clear() {
    m_commands.clear();
    m_poolUsed = 0;
    m_begun = false;
}

std::uint32_t DrawList::keep(const std::string& s) {
    // Strings stay in the pool between frames and are overwritten, so their storage can be reused.
    // Commands hold an index, which stays valid when the pool grows.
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
constexpr float kNothing = -1;
}  // namespace

void DrawList::drawPicture(const std::string& picture, const Quad& q, Color tint) {
    // A negative half width marks a call that draws nothing; Area::add skips it, so changes among
    // invisible calls cause no redraw.
    float hw = invisible(tint) ? kNothing : std::fabs(q.w) / 2;
    m_commands.push_back({Kind::Picture, TextAlign::Left, 0, keep(picture), q, tint, true, hw, std::fabs(q.h) / 2});
}

void DrawList::drawRect(const Quad& q, Color c) {
    float hw = invisible(c) ? kNothing : std::fabs(q.w) / 2;
    m_commands.push_back({Kind::Rect, TextAlign::Left, 0, 0, q, c, true, hw, std::fabs(q.h) / 2});
}

// The corners travel in the quad's first four fields and pointSize serves as the flag for a clip
// being set; replayCalls unpacks both. The call is recorded as unbounded, so a changed clip
// redraws the whole screen.
void DrawList::setClip(const ClipRect* clip) {
    // A clip reaches every later call.
    Quad q = clip ? Quad{clip->x0, clip->y0, clip->x1, clip->y1, 0} : Quad{};
    m_commands.push_back({Kind::Clip, TextAlign::Left, clip ? 1 : 0, 0, q, {}, false});
}

void DrawList::drawText(const std::string& text, int pointSize, const Quad& box, TextAlign align, Color c) {
    drawScaledText(text, pointSize, 1, box, align, c);
}

void DrawList::drawScaledText(const std::string& text, int pointSize, float scale, const Quad& box, TextAlign align,
                              Color c) {
    Command cmd{Kind::Text, align, pointSize, keep(text), box, c, false};
    cmd.scale = scale;
    // The text's own size, placed in its box as the renderer places it: aligned across the box's
    // width, centred on its height, turned about the box's centre.
    int w = 0, h = 0;
    if (invisible(c)) {
        cmd.bounded = true;
        cmd.halfW = kNothing;
    } else if (scale > 0 && m_sizes.textSize(text, pointSize, box.w / scale, align, w, h)) {
        // Text is measured unscaled in a box widened to match: 300 at scale 0.5 is measured as
        // 600, and a measured width of 401 is then rounded up to 201. When no size is to be had,
        // the command stays unbounded.
        if (scale != 1) {
            w = static_cast<int>(std::ceil(float(w) * scale));
            h = static_cast<int>(std::ceil(float(h) * scale));
        }
        float bw = std::fabs(box.w);
        float left = align == TextAlign::Left ? -bw / 2 : align == TextAlign::Center ? -w / 2.f : bw / 2 - w;
        cmd.bounded = true;
        cmd.halfW = w / 2.f;
        cmd.halfH = h / 2.f;
        // Offset of the text's middle from the box's middle: 100 wide text in a 300 wide box gives
        // -100 for left, 0 for centre and 100 for right alignment.
        cmd.offX = left + w / 2.f;
    }
    m_commands.push_back(cmd);
}

bool DrawList::same(const Command& a, const DrawList& o, const Command& b) const {
    // Equal strings may sit at different pool indices in the two lists, so they are compared by
    // content. Rects and clips keep no string, and their index must not be looked up.
    return a.kind == b.kind && a.align == b.align && a.pointSize == b.pointSize && sameBits(a.q, b.q) &&
           sameBits(a.scale, b.scale) && sameBits(a.c, b.c) &&
           (a.kind == Kind::Rect || a.kind == Kind::Clip || m_pool[a.text] == o.m_pool[b.text]);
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
    // Starts inside out: the first box added replaces these values, and x1 < x0 afterwards means
    // that nothing was added.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool whole = false;
    void add(const Quad& q, float offX, float hw, float hh, bool bounded) {
        float rad = q.rotation * 3.14159265358979f / 180.f;
        float c = std::cos(rad), s = std::sin(rad), cs = std::fabs(c), sn = std::fabs(s);
        // Half extents of the upright box around the turned one: 50 by 10 at 90 degrees becomes 10
        // by 50.
        float hx = hw * cs + hh * sn, hy = hw * sn + hh * cs;
        // y points down on the screen, so a clockwise turn takes the x axis to (cos, sin).
        float cx = q.cx + offX * c, cy = q.cy + offX * s;
        if (bounded && hw < 0) return;
        // Infinite or NaN values could not be converted to int in pixels, so they count as the
        // whole screen.
        if (!bounded || !std::isfinite(hx + hy + cx + cy)) {
            whole = true;
            return;
        }
        x0 = std::min(x0, cx - hx);
        y0 = std::min(y0, cy - hy);
        x1 = std::max(x1, cx + hx);
        y1 = std::max(y1, cy + hy);
    }
    PixelRect pixels(int width, int height) const {
        if (whole) return {0, 0, width, height};
        if (x1 < x0) return {};
        // Filtering reaches a pixel or so past the edges.
        constexpr float margin = 2;
        // Rounded outwards and cut to the screen: an area from 10.4 to 20.2 covers pixels 8 up to
        // 23. An area wholly off the screen ends up empty.
        int l = std::max(0, static_cast<int>(std::floor(x0 - margin)));
        int t = std::max(0, static_cast<int>(std::floor(y0 - margin)));
        int r = std::min(width, static_cast<int>(std::ceil(x1 + margin)));
        int b = std::min(height, static_cast<int>(std::ceil(y1 + margin)));
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
};
}  // namespace

template <class Fn>
bool DrawList::forEachChange(const DrawList& o, Fn&& changed) const {
    // False means that no list of calls can describe the difference, as every pixel may depend on
    // the clear colour; callers then take the whole screen.
    if (m_begun != o.m_begun || !sameBits(m_clear, o.m_clear)) return false;
    const std::size_t n = m_commands.size(), m = o.m_commands.size();
    if (n == m) {
        for (std::size_t i = 0; i < n; ++i)
            if (!same(m_commands[i], o, o.m_commands[i])) {
                // Both versions are reported, because the pixels the old call leaves must be
                // redrawn as well as those the new one covers.
                changed(m_commands[i]);
                changed(o.m_commands[i]);
            }
        return true;
    }
    // Calls came or went: what lies between the common beginning and the common end differs.
    std::size_t head = 0, tail = 0;
    while (head < n && head < m && same(m_commands[head], o, o.m_commands[head])) ++head;
    while (tail < n - head && tail < m - head && same(m_commands[n - 1 - tail], o, o.m_commands[m - 1 - tail])) ++tail;
    // With 5 calls before and one inserted at index 2, head is 2 and tail is 3, so only the
    // inserted call is reported. The tail search stops at the head, so no call is counted in both.
    for (std::size_t i = head; i < n - tail; ++i) changed(m_commands[i]);
    for (std::size_t i = head; i < m - tail; ++i) changed(o.m_commands[i]);
    return true;
}

PixelRect DrawList::changedArea(const DrawList& o) const {
    Area area;
    if (!forEachChange(o, [&area](const Command& c) { area.add(c.q, c.offX, c.halfW, c.halfH, c.bounded); }))
        return {0, 0, m_width, m_height};
    return area.pixels(m_width, m_height);
}

namespace {
struct Box {
    int l = 0, t = 0, r = 0, b = 0;
    long long size() const { return (long long)(r - l) * (b - t); }
    Box with(const Box& o) const { return {std::min(l, o.l), std::min(t, o.t), std::max(r, o.r), std::max(b, o.b)}; }
    // Strict comparisons: boxes that merely share an edge do not overlap.
    bool meets(const Box& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
    // What joining the two would draw that neither covers (overlap counted once at most).
    long long joinCost(const Box& o) const { return with(o).size() - size() - o.size(); }
};
}  // namespace

int DrawList::changedAreas(const DrawList& o, PixelRect* out, int most) const {
    if (most <= 1) {
        // out must have room for at least one area here, and for most areas below.
        out[0] = changedArea(o);
        return out[0].w > 0 ? 1 : 0;
    }
    // Reused from frame to frame, so nothing is allocated once grown.
    static thread_local std::vector<Box> boxes;
    boxes.clear();
    bool whole = false;
    bool compared = forEachChange(o, [&](const Command& c) {
        if (whole) return;
        Area one;
        one.add(c.q, c.offX, c.halfW, c.halfH, c.bounded);
        if (one.whole) {
            whole = true;
            return;
        }
        PixelRect px = one.pixels(m_width, m_height);
        if (px.w <= 0) return;
        // Two 10 by 10 boxes side by side with a gap of 2 cost 220 - 200 = 20 extra pixels, within
        // a quarter of 200, and are joined; a gap of 6 costs 60 and keeps them apart.
        Box box{px.x, px.y, px.x + px.w, px.y + px.h};
        // Joined to a nearby area when that draws little more than the two apart.
        for (Box& b : boxes)
            if (b.meets(box) || b.joinCost(box) <= (b.size() + box.size()) / 4) {
                // The grown box may now overlap others; the loop after the comparison settles
                // that.
                b = b.with(box);
                return;
            }
        boxes.push_back(box);
    });
    if (!compared || whole) {
        out[0] = {0, 0, m_width, m_height};
        return 1;
    }
    // Fewer than `most`, none overlapping: the cheapest joins first.
    for (bool joined = true; joined && !boxes.empty();) {
        joined = false;
        std::size_t bi = 0, bj = 0;
        long long best = 0;
        bool any = false;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // Joining is forced only by an overlap or by too many boxes. Overlapping pairs
                // cost -1 and so go before pairs that are apart, whose cost is never negative.
                // Each round removes one box, so the loop ends.
                bool must = boxes[i].meets(boxes[j]) || boxes.size() > std::size_t(most);
                long long cost = boxes[i].meets(boxes[j]) ? -1 : boxes[i].joinCost(boxes[j]);
                if (must && (!any || cost < best)) {
                    best = cost;
                    bi = i;
                    bj = j;
                    any = true;
                }
            }
        if (any) {
            boxes[bi] = boxes[bi].with(boxes[bj]);
            // bj is always greater than bi, so erasing it does not move the joined box.
            boxes.erase(boxes.begin() + std::ptrdiff_t(bj));
            joined = true;
        }
    }
    int n = 0;
    for (const Box& b : boxes) out[n++] = {b.l, b.t, b.r - b.l, b.b - b.t};
    return n;
}

void DrawList::replay(Renderer& r) const {
    r.beginFrame(m_clear);
    prepare(r);
    replayCalls(r);
    r.endFrame();
}

void DrawList::prepare(Renderer& r) const {
    // Runs over the whole list before the first draw, so each picture is announced to the renderer
    // ahead of the calls that use it.
    for (const Command& c : m_commands)
        if (c.kind == Kind::Picture) r.preparePicture(m_pool[c.text], c.q, c.c);
}

void DrawList::replayCalls(Renderer& r) const {
    for (const Command& c : m_commands) {
        switch (c.kind) {
            case Kind::Picture: r.drawPicture(m_pool[c.text], c.q, c.c); break;
            case Kind::Rect: r.drawRect(c.q, c.c); break;
            case Kind::Text: r.drawScaledText(m_pool[c.text], c.pointSize, c.scale, c.q, c.align, c.c); break;
            case Kind::Clip: {
                ClipRect rect{c.q.cx, c.q.cy, c.q.w, c.q.h};
                r.setClip(c.pointSize ? &rect : nullptr);
                break;
            }
        }
    }
}

ScreenPainter::ScreenPainter(Renderer& target) : m_target(target), m_lists{DrawList(target), DrawList(target)} {}

bool ScreenPainter::paint(World& w, Color clear) {
    // The list not on screen is recorded anew; the shown one must stay intact until the comparison
    // is done.
    DrawList& next = m_lists[m_shown ^ 1];
    next.clear();
    next.setScreen(w.screenWidth(), w.screenHeight());
    // A screen of another size shares no pixel with the last one.
    if (!next.sameScreen(m_lists[m_shown])) m_valid = false;
    renderUi(w, next, clear);
    if (m_valid) {
        PixelRect areas[kMostAreas];
        int n = next.changedAreas(m_lists[m_shown], areas, std::clamp(m_target.updateAreas(), 1, kMostAreas));
        // m_shown is not flipped, so the next frame is again compared with what the screen really
        // holds.
        if (n == 0) {
            ++m_skipped;
            return false;
        }
        // Only the parts that changed are drawn again, when the renderer can keep the rest.
        bool whole = areas[0].w == next.width() && areas[0].h == next.height();
        if (!whole && m_target.beginUpdate(areas, n, next.clearColour())) {
            // Pictures are prepared once, then the entire list is replayed for every area, since
            // calls outside the changed ones may also cover it.
            next.prepare(m_target);
            for (int i = 0; i < n; ++i) {
                if (i > 0) m_target.nextUpdateArea();
                next.replayCalls(m_target);
                m_pixels += std::uint64_t(areas[i].w) * std::uint64_t(areas[i].h);
            }
            m_target.endFrame();
            m_shown ^= 1;
            ++m_drawn;
            ++m_updated;
            return true;
        }
    }
    // Reached on the first frame, after a size change, when the whole screen changed or when the
    // renderer declines a partial update. From here on the shown list matches the screen and can
    // serve for comparison.
    next.replay(m_target);
    m_shown ^= 1;
    m_valid = true;
    ++m_drawn;
    m_pixels += std::uint64_t(next.width()) * std::uint64_t(next.height());
    return true;
}

}  // namespace scrub
