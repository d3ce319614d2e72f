// Exact distance functions for the primitive shapes; unions and differences combine them with
// min and max, which is exact enough at the edges where coverage is decided.
#include "tools/artgen/shape.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// One pixel of margin, so that the anti-aliased edge of a shape is always inside its box.
constexpr float kMargin = 1.5f;

// Pushes a box's top left corner outwards by m; upper does the same for the bottom right.
Vec2 lower(Vec2 a, float m) {
    return {a.x - m, a.y - m};
}
Vec2 upper(Vec2 a, float m) {
    return {a.x + m, a.y + m};
}

} // namespace

Shape Shape::rounded_rect(float left, float top, float right, float bottom, float radius) {
    const Vec2 centre{(left + right) / 2, (top + bottom) / 2};
    const Vec2 half{(right - left) / 2, (bottom - top) / 2};
    // A radius larger than half the shorter side is cut to it: a 20 x 10 rectangle asked for
    // radius 8 gets 5 and ends in half circles.
    const float r = std::min({radius, half.x, half.y});
    return Shape(
        [=](Vec2 p) {
            // Measures from the inner rectangle on which the corner circles are centred. For a 20
            // x 10 rectangle with radius 2, the middle of the right edge has qx 2 and qy -3,
            // giving 2 + 0 - 2 = 0, on the edge. The centre has qx -8 and qy -3, giving 0 - 3 - 2
            // = -5.
            const float qx = std::abs(p.x - centre.x) - half.x + r;
            const float qy = std::abs(p.y - centre.y) - half.y + r;
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
        },
        lower({left, top}, kMargin), upper({right, bottom}, kMargin));
}

Shape Shape::rect(float left, float top, float right, float bottom) {
    return rounded_rect(left, top, right, bottom, 0);
}

Shape Shape::circle(Vec2 centre, float radius) {
    return Shape([=](Vec2 p) { return length(p - centre) - radius; },
                 lower(centre, radius + kMargin), upper(centre, radius + kMargin));
}

Shape Shape::ring(Vec2 centre, float radius, float width) {
    const float outer = radius + width / 2;
    // Distance from the centre line less half the width: with radius 10 and width 2, points 9 and
    // 11 from the centre give 0, and 10 gives -1.
    return Shape([=](Vec2 p) { return std::abs(length(p - centre) - radius) - width / 2; },
                 lower(centre, outer + kMargin), upper(centre, outer + kMargin));
}

Shape Shape::capsule(Vec2 a, Vec2 b, float width) {
    const float half = width / 2;
    return Shape(
        [=](Vec2 p) {
            const Vec2 pa = p - a;
            const Vec2 ba = b - a;
            const float len2 = dot(ba, ba);
            // The position of the nearest point along the line, 0 at a and 1 at b. Clamping it
            // makes the round ends, and a line of no length becomes a circle instead of dividing
            // by zero.
            const float h = len2 > 0 ? std::clamp(dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
            return length(pa - ba * h) - half;
        },
        lower({std::min(a.x, b.x), std::min(a.y, b.y)}, half + kMargin),
        upper({std::max(a.x, b.x), std::max(a.y, b.y)}, half + kMargin));
}

// Needs at least one point, and neighbouring points must differ because each edge's squared length
// is a divisor. The box is worked out before the points move into the function.
Shape Shape::polygon(std::vector<Vec2> points) {
    Vec2 lo = points.front();
    Vec2 hi = points.front();
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Shape(
        [points = std::move(points)](Vec2 p) {
            // Holds the smallest squared distance so far, which leaves one square root for the
            // end.
            float best = dot(p - points[0], p - points[0]);
            float sign = 1;
            // j trails i by one and starts at the last point, so the first edge tested is the one
            // that closes the polygon.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i) {
                const Vec2 e = points[j] - points[i];
                const Vec2 w = p - points[i];
                const float h = std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
                const Vec2 nearest = w - e * h;
                best = std::min(best, dot(nearest, nearest));
                // Crossing count along a horizontal ray decides inside from outside.
                const bool above = p.y >= points[i].y;
                const bool below = p.y < points[j].y;
                const bool left = e.x * w.y > e.y * w.x;
                // Flips the sign for each edge crossed to the right of p. Including one end's
                // height but not the other's counts a shared corner once. In a square from 0 to
                // 10, the point (5, 5) crosses only the right edge, so its result is -5.
                if ((above && below && left) || (!above && !below && !left))
                    sign = -sign;
            }
            return sign * std::sqrt(best);
        },
        lower(lo, kMargin), upper(hi, kMargin));
}

Shape Shape::frame(float left, float top, float right, float bottom, float radius, float width) {
    // The inner radius shrinks with the width to keep the outline even round the corners: radius 6
    // and width 2 leave 4 inside.
    return rounded_rect(left, top, right, bottom, radius)
        .subtract(rounded_rect(left + width, top + width, right - width, bottom - width,
                               std::max(radius - width, 0.0f)));
}

Shape Shape::unite(const Shape& other) const {
    // The functions are captured by value, so a combined shape stays valid after its operands are
    // gone.
    Distance a = distance_;
    Distance b = other.distance_;
    return Shape([a, b](Vec2 p) { return std::min(a(p), b(p)); },
                 {std::min(min_.x, other.min_.x), std::min(min_.y, other.min_.y)},
                 {std::max(max_.x, other.max_.x), std::max(max_.y, other.max_.y)});
}

Shape Shape::subtract(const Shape& other) const {
    Distance a = distance_;
    Distance b = other.distance_;
    // Negating b swaps its inside and outside. Cutting can't reach beyond the first shape, so its
    // box still holds.
    return Shape([a, b](Vec2 p) { return std::max(a(p), -b(p)); }, min_, max_);
}

Shape Shape::intersect(const Shape& other) const {
    Distance a = distance_;
    Distance b = other.distance_;
    return Shape([a, b](Vec2 p) { return std::max(a(p), b(p)); },
                 {std::max(min_.x, other.min_.x), std::max(min_.y, other.min_.y)},
                 {std::min(max_.x, other.max_.x), std::min(max_.y, other.max_.y)});
}

Shape Shape::grown(float amount) const {
    Distance a = distance_;
    // Only growth widens the box; a shrunken shape keeps the old one, which still encloses it.
    const float m = std::max(amount, 0.0f);
    return Shape([a, amount](Vec2 p) { return a(p) - amount; }, lower(min_, m), upper(max_, m));
}

Shape Shape::moved(Vec2 offset) const {
    Distance a = distance_;
    // The query point is shifted back to the original shape while the box moves forward.
    return Shape([a, offset](Vec2 p) { return a(p - offset); }, min_ + offset, max_ + offset);
}

} // namespace artgen
