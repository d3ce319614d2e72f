// Shapes as signed distance functions (negative inside, in pixels) with the bounding box
// outside which they cover nothing. Anti-aliasing comes from the distance at each pixel centre.
#pragma once

#include "tools/artgen/geometry.h"

#include <functional>
#include <vector>

namespace artgen {

class Shape {
public:
    using Distance = std::function<float(Vec2)>;

    Shape(Distance distance, Vec2 min, Vec2 max)
        : distance_(std::move(distance)), min_(min), max_(max) {}

    float distance(Vec2 p) const { return distance_(p); }
    Vec2 min() const { return min_; }
    Vec2 max() const { return max_; }

    // The area of a rectangle, its corners rounded by radius.
    static Shape rounded_rect(float left, float top, float right, float bottom, float radius);
    static Shape rect(float left, float top, float right, float bottom);
    static Shape circle(Vec2 centre, float radius);
    // A circle's outline, width wide, centred on the radius.
    static Shape ring(Vec2 centre, float radius, float width);
    // A line from a to b, width wide, with round ends.
    static Shape capsule(Vec2 a, Vec2 b, float width);
    // A simple polygon, in either winding.
    static Shape polygon(std::vector<Vec2> points);
    // A rounded rectangle's outline, width wide, inside its edge.
    static Shape frame(float left, float top, float right, float bottom, float radius, float width);

    Shape unite(const Shape& other) const;
    Shape subtract(const Shape& other) const;
    Shape intersect(const Shape& other) const;
    // Grows the shape by amount (rounding its corners); negative shrinks it.
    Shape grown(float amount) const;
    Shape moved(Vec2 offset) const;

private:
    Distance distance_;
    Vec2 min_;
    Vec2 max_;
};

} // namespace artgen
