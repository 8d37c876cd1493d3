#pragma once

namespace scrub {

// What the consent flag turns on and off: the analytics components implement it, and the game
// manager switches every one it finds on its analytics object without knowing their kinds.
class AnalyticsSwitch {
public:
    virtual void switchAnalytics(bool on) = 0;

protected:
    ~AnalyticsSwitch() = default;
};

}  // namespace scrub
