/*
 * Small value types and helpers for positions, colours and blending. Operators return new values
 * and leave their operands alone, and equality compares the floats exactly, with no tolerance.
 */
#pragma once
#include <cmath>

namespace scrub {

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    bool operator==(const Vec3&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// t is not clamped: lerp(0, 10, 1.5f) gives 15. Pass t through clamp01 to stay between a and b.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Rotates p by deg degrees counter-clockwise about the z axis.
inline Vec3 rotateZ(Vec3 p, float deg) {
    if (deg == 0) return p;  // nearly every placement; spares the sine and cosine
    // std::cos and std::sin take radians. At 90 degrees (1, 0, 5) becomes about (0, 1, 5); z never
    // changes.
    float r = deg * 3.14159265358979f / 180.f;
    float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

}  // namespace scrub
