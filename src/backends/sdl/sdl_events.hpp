#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input.hpp"

union SDL_Event;

namespace scrub {

class SdlRenderer;

// Turns the window's SDL events into the game's input events. Only one pointer is followed: the
// left mouse button, or the first finger down until it lifts.
class SdlEventSource final : public EventSource {
public:
    // The renderer maps window and touch positions onto the virtual screen; it must outlive this.
    explicit SdlEventSource(const SdlRenderer& renderer) : m_renderer(renderer) {}
    void poll(std::vector<InputEvent>& out) override;
    // Maps one SDL event (appending nothing when it has no meaning for the game).
    void translate(const SDL_Event& e, std::vector<InputEvent>& out);
    // What the window needs since the last call, the most of what happened: the last frame shown
    // again (uncovered, resized, shown), or a frame drawn anew because what the renderer kept of
    // it is gone (its render targets were reset, or the whole device with every texture).
    enum class Redraw { None, Show, Draw, DrawAll };
    Redraw takeRedraw() { return std::exchange(m_redraw, Redraw::None); }

private:
    void lifecycle(InputEvent::Kind kind, std::vector<InputEvent>& out);

    const SdlRenderer& m_renderer;
    bool m_mouseDown = false;
    bool m_fingerDown = false;
    std::int64_t m_finger = 0;
    int m_lastLifecycle = -1;
    Redraw m_redraw = Redraw::None;
};

}  // namespace scrub
