#pragma once
#include <vector>

#include "base/math.hpp"

namespace scrub {

// Raw input of one frame, already mapped to the virtual screen (origin top-left, y down).
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Back, Quit, Background, Foreground };
    Kind kind = Kind::PointerMove;
    Vec2 pos;  // pointer kinds only
};

// Where raw events come from: the window, or nothing headless (scripts inject their own).
class EventSource {
public:
    virtual ~EventSource() = default;
    virtual void poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace scrub
