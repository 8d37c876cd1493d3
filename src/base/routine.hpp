#pragma once
#include <coroutine>
#include <exception>
#include <functional>

namespace scrub {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, EndOfFrame, NextFrame, Until } kind = Kind::None;
    // Seconds: the seconds to wait, made the game time it ends by the world that runs the routine.
    double until = 0;
    std::function<bool()> predicate;
};

// A routine is a coroutine owned by a component: `Routine Blink() { co_await Seconds(1); ... }`,
// started with Component::StartCoroutine. It stops when its object is switched off or destroyed.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // The routine ends; the game goes on.
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            m_handle = o.m_handle;
            o.m_handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() {
        auto h = m_handle;
        m_handle = {};
        return h;
    }

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time (frozen while the time scale is 0).
inline detail::WaitAwaiter Seconds(double seconds) { return {{RoutineWait::Kind::Seconds, seconds, {}}}; }
// Waits until the frame has been drawn.
inline detail::WaitAwaiter EndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, {}}}; }
// Waits for the next frame's routine pass.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
// Waits, checking once a frame, until the predicate holds.
inline detail::WaitAwaiter Until(std::function<bool()> p) { return {{RoutineWait::Kind::Until, 0, std::move(p)}}; }

}  // namespace scrub
