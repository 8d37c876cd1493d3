#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace scrub {

// Call-backs raised with the same arguments, in subscription order, so that a lower folder can tell
// a higher one without knowing it. A subscriber keeps its token and removes itself before it goes.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int add(Handler handler) {
        const int token = m_next++;
        m_handlers.emplace_back(token, std::move(handler));
        return token;
    }
    void remove(int token) {
        std::erase_if(m_handlers, [token](const auto& h) { return h.first == token; });
    }
    // Calls the subscribers present when it starts; one removed meanwhile is not called, one added
    // meanwhile waits for the next raise.
    void raise(Args... args) {
        auto snapshot = m_handlers;
        for (auto& entry : snapshot) {
            const int token = entry.first;
            const bool still = std::any_of(m_handlers.begin(), m_handlers.end(),
                                           [token](const auto& h) { return h.first == token; });
            if (still && entry.second) entry.second(args...);
        }
    }
    std::size_t size() const { return m_handlers.size(); }

private:
    std::vector<std::pair<int, Handler>> m_handlers;
    int m_next = 1;
};

}  // namespace scrub
