#pragma once
#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "base/math.hpp"

namespace scrub {

class World;

// The seeded chances the monkey and the tapper act by, so a run repeats.
class Chances {
public:
    explicit Chances(std::uint32_t seed) : m_rng(seed) {}
    double uniform() { return std::uniform_real_distribution<double>(0, 1)(m_rng); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

private:
    std::mt19937 m_rng;
};

// Plays like a toddler: random taps (mostly on things that take touches), drags and back keys,
// seeded so a run repeats. Every so often it shows the next screen of the navigation's panel list
// itself, so every screen gets its share whatever the taps reach.
class Monkey : Chances {
public:
    Monkey(int steps, std::uint32_t seed) : Chances(seed), m_steps(steps) {}
    // Runs before each frame; false once every step is done.
    bool beforeFrame(World& w);
    int stepsDone() const { return m_done; }
    // "Monkey: N steps, K of M screens reached: A, B, ..."
    std::string report() const;

private:
    void nextScreen(World& w);
    void act(World& w);
    int m_steps;
    int m_done = 0;
    int m_wait = 0;
    std::size_t m_screen = 0;
    std::set<std::string> m_known, m_reached;
    // A drag under way: from a to b over frames, then released.
    bool m_dragging = false;
    Vec2 m_a, m_b;
    int m_dragFrame = 0, m_dragFrames = 0;
};

// Taps as a small child taps, over the final scene and its popups only: a tap every 0.4 to 1.2 s
// of game time, mostly on things that take touches, now and then the back key, seeded so a run
// repeats. Whenever the final scene has gone (home, replay, a withdrawal), the road to it is laid
// again. What got out is in the outbox; the gate keeps its own count of gates opened and passed.
class Tapper : Chances {
public:
    Tapper(int taps, std::uint32_t seed) : Chances(seed), m_taps(taps) {}
    bool beforeFrame(World& w);
    // "Tapper: N taps, G gates opened, P passed"
    std::string report(World& w) const;

private:
    int m_taps;
    int m_done = 0;
    int m_wait = 0;
};

}  // namespace scrub
