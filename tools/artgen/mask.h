// A coverage mask: how much of each pixel a drawing covers, from 0 to 1. Shapes and text are
// first turned into masks, then painted onto an image with a colour or a gradient.
#pragma once

#include "tools/artgen/shape.h"

#include <vector>

namespace artgen {

class Mask {
public:
    Mask(int width, int height) : width_(width), height_(height), cover_(width * height, 0.0f) {}

    int width() const { return width_; }
    int height() const { return height_; }
    float at(int x, int y) const;
    void set(int x, int y, float cover);

    // Adds a shape, or another mask placed at (dx, dy), to what the mask covers.
    void add(const Shape& shape);
    void add(const Mask& other, int dx = 0, int dy = 0);

private:
    int width_;
    int height_;
    std::vector<float> cover_;
};

} // namespace artgen
