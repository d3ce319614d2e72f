// An RGB picture being drawn: masks are painted onto it, pieces are cut out of it and pasted.
#pragma once

#include "tools/artgen/color.h"
#include "tools/artgen/geometry.h"
#include "tools/artgen/mask.h"
#include "tools/artgen/paint.h"

#include <vector>

namespace artgen {

class Image {
public:
    Image(int width, int height, Color fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Color at(int x, int y) const { return pixels_[y * width_ + x]; }
    void set(int x, int y, Color c) { pixels_[y * width_ + x] = c; }

    // Paints the mask, placed at (dx, dy), with paint (evaluated in image rows).
    void draw(const Mask& mask, const Paint& paint, float opacity = 1.0f, int dx = 0, int dy = 0);
    void draw(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    // Sets every pixel of the rectangle to c, with no blending at its edges.
    void fill_exact(const Rect& rect, Color c);

    Image crop(const Rect& rect) const;
    void paste(const Image& piece, int x, int y);

private:
    int width_;
    int height_;
    std::vector<Color> pixels_;
};

} // namespace artgen
