// Coverage from distance: a pixel whose centre lies d pixels inside an edge is covered by
// 0.5 + d, which is exact for straight edges and close for curves.
#include "tools/artgen/mask.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Turns shapes into per-pixel coverage and merges it into a mask. Adding a shape visits the pixels
// of its bounding box, measures the distance at each centre, negative inside, and converts it
// here: 0.25 inside gives 0.75, the edge itself 0.5, and half a pixel outside 0. Reads outside the
// mask return 0 and writes there are dropped.
float coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

template <typename Visit>
void for_each_pixel(const Shape& shape, int width, int height, Visit visit) {
    // Rounded outward so that partly covered edge pixels are visited, then cut to the mask: x from
    // 1.2 to 4.3 visits columns 1 to 4.
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.min().x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.min().y)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(shape.max().x)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(shape.max().y)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            visit(x, y, coverage(shape.distance({x + 0.5f, y + 0.5f})));
    }
}

} // namespace

float Mask::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return cover_[y * width_ + x];
}

void Mask::set(int x, int y, float cover) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        cover_[y * width_ + x] = cover;
}

void Mask::add(const Shape& shape) {
    for_each_pixel(shape, width_, height_, [this](int x, int y, float c) {
        float& cell = cover_[y * width_ + x];
        // The larger value wins instead of the sum, so overlaps do not build up and adding a shape
        // twice changes nothing.
        cell = std::max(cell, c);
    });
}

void Mask::add(const Mask& other, int dx, int dy) {
    for (int y = 0; y < other.height_; ++y) {
        for (int x = 0; x < other.width_; ++x) {
            const int tx = x + dx;
            const int ty = y + dy;
            if (tx >= 0 && ty >= 0 && tx < width_ && ty < height_) {
                float& cell = cover_[ty * width_ + tx];
                cell = std::max(cell, other.cover_[y * other.width_ + x]);
            }
        }
    }
}

} // namespace artgen
