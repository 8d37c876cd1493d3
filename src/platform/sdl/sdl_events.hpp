#pragma once
#include <cstdint>
#include <vector>

#include "platform/input.hpp"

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
    // Whether the window was uncovered, resized or shown since the last call, so the frame on the
    // screen must be shown again.
    bool takeExposed() {
        bool e = m_exposed;
        m_exposed = false;
        return e;
    }

private:
    void lifecycle(InputEvent::Kind kind, std::vector<InputEvent>& out);

    const SdlRenderer& m_renderer;
    bool m_mouseDown = false;
    bool m_fingerDown = false;
    std::int64_t m_finger = 0;
    int m_lastLifecycle = -1;
    bool m_exposed = false;
};

}  // namespace scrub
