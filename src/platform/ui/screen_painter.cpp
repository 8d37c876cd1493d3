#include "platform/ui/screen_painter.hpp"

#include <cstring>

#include "platform/ui/ui_system.hpp"

namespace scrub {

namespace {
// Bit-exact: a value that changed in any way changes the picture, and NaN equals itself.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void DrawList::clear() {
    m_commands.clear();
    m_poolUsed = 0;
    m_begun = false;
}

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

void DrawList::drawPicture(const std::string& picture, const Quad& q, Color tint) {
    m_commands.push_back({Kind::Picture, TextAlign::Left, 0, keep(picture), q, tint});
}

void DrawList::drawRect(const Quad& q, Color c) { m_commands.push_back({Kind::Rect, TextAlign::Left, 0, 0, q, c}); }

void DrawList::drawText(const std::string& text, int pointSize, const Quad& box, TextAlign align, Color c) {
    m_commands.push_back({Kind::Text, align, pointSize, keep(text), box, c});
}

bool DrawList::sameAs(const DrawList& o) const {
    if (m_begun != o.m_begun || !sameBits(m_clear, o.m_clear) || m_commands.size() != o.m_commands.size()) return false;
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        const Command& a = m_commands[i];
        const Command& b = o.m_commands[i];
        if (a.kind != b.kind || a.align != b.align || a.pointSize != b.pointSize || !sameBits(a.q, b.q) ||
            !sameBits(a.c, b.c))
            return false;
        if (a.kind != Kind::Rect && m_pool[a.text] != o.m_pool[b.text]) return false;
    }
    return true;
}

void DrawList::replay(Renderer& r) const {
    r.beginFrame(m_clear);
    for (const Command& c : m_commands) {
        switch (c.kind) {
            case Kind::Picture: r.drawPicture(m_pool[c.text], c.q, c.c); break;
            case Kind::Rect: r.drawRect(c.q, c.c); break;
            case Kind::Text: r.drawText(m_pool[c.text], c.pointSize, c.q, c.align, c.c); break;
        }
    }
    r.endFrame();
}

ScreenPainter::ScreenPainter(Renderer& target) : m_target(target), m_lists{DrawList(target), DrawList(target)} {}

bool ScreenPainter::paint(World& w, Color clear) {
    DrawList& next = m_lists[m_shown ^ 1];
    next.clear();
    renderUi(w, next, clear);
    if (m_valid && next.sameAs(m_lists[m_shown])) {
        ++m_skipped;
        return false;
    }
    next.replay(m_target);
    m_shown ^= 1;
    m_valid = true;
    ++m_drawn;
    return true;
}

}  // namespace scrub
