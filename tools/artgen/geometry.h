// The two geometric primitives of the artwork: points in pixel space (y down) and integer
// rectangles with exclusive right and bottom edges.
#pragma once

#include <cmath>

namespace artgen {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    friend float length(Vec2 a) { return std::sqrt(dot(a, a)); }
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Rect scaled(int factor) const {
        return {left * factor, top * factor, right * factor, bottom * factor};
    }
};

} // namespace artgen
