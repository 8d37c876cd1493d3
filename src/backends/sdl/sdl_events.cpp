/*
 * Turns SDL's event queue into the game's input events and notes how much must be redrawn. Mouse
 * and touch are merged into a single pointer: whichever presses first holds it until released, and
 * presses from the other are dropped meanwhile. Positions go through the renderer into virtual
 * coordinates. Lifecycle changes pass through a filter that drops repeats, and window or renderer
 * events only raise the redraw level.
 */
#include "backends/sdl/sdl_events.hpp"

#include <SDL.h>

#include <algorithm>

#include "backends/sdl/sdl_renderer.hpp"

namespace scrub {

void SdlEventSource::poll(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, out);
}

void SdlEventSource::lifecycle(InputEvent::Kind kind, std::vector<InputEvent>& out) {
    // Mobile systems send both the "will" and the "did" event; the game wants each change once.
    if (m_lastLifecycle == int(kind)) return;
    // Remembers the last kind sent, so Background passes again only after a Foreground, and the
    // other way round.
    m_lastLifecycle = int(kind);
    out.push_back({kind, {}});
}

void SdlEventSource::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    // Mouse positions arrive in window units and finger positions as fractions of the window,
    // hence the two conversions.
    auto mouse = [&](K kind, int x, int y) { out.push_back({kind, m_renderer.windowToVirtual({float(x), float(y)})}); };
    auto finger = [&](K kind) { out.push_back({kind, m_renderer.normalisedToVirtual({e.tfinger.x, e.tfinger.y})}); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; the finger events already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m_fingerDown) break;
            m_mouseDown = true;
            mouse(K::PointerDown, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            // Moves count only while the button is held, so hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
            mouse(K::PointerMove, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            // Without the m_mouseDown test, a release whose press was ignored, such as one made
            // during a touch, would send an unmatched PointerUp.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
            m_mouseDown = false;
            mouse(K::PointerUp, e.button.x, e.button.y);
            break;
        case SDL_FINGERDOWN:
            // SDL_MOUSE_TOUCHID marks touches that SDL made from the mouse, which the mouse cases
            // already handle.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || m_fingerDown || m_mouseDown) break;
            m_fingerDown = true;
            m_finger = e.tfinger.fingerId;
            finger(K::PointerDown);
            break;
        case SDL_FINGERMOTION:
            // Only the finger that started the press is followed; a second finger neither moves
            // nor ends it.
            if (!m_fingerDown || e.tfinger.fingerId != m_finger || e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            finger(K::PointerMove);
            break;
        case SDL_FINGERUP:
            if (!m_fingerDown || e.tfinger.fingerId != m_finger || e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            m_fingerDown = false;
            finger(K::PointerUp);
            break;
        case SDL_KEYDOWN:
            // Holding the key down gives one Back, not a stream of them.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ||
                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                out.push_back({K::Back, {}});
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING: out.push_back({K::Quit, {}}); break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: lifecycle(K::Background, out); break;
        case SDL_APP_DIDENTERFOREGROUND: lifecycle(K::Foreground, out); break;
        case SDL_WINDOWEVENT:
            // Focus may be gained with no Background before it; lifecycle then drops the repeated
            // Foreground.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) lifecycle(K::Foreground, out);
            // std::max keeps a stronger request that is still pending, so this relies on Redraw's
            // values rising with the work needed.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                m_redraw = std::max(m_redraw, Redraw::Show);
            break;
        // Render targets lose their contents here but the textures remain, whereas a device reset
        // loses the textures too and so asks for DrawAll.
        case SDL_RENDER_TARGETS_RESET: m_redraw = std::max(m_redraw, Redraw::Draw); break;
        case SDL_RENDER_DEVICE_RESET: m_redraw = Redraw::DrawAll; break;
        default: break;
    }
}

}  // namespace scrub
