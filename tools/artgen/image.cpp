// Painting and copying pixels.
#include "tools/artgen/image.h"

namespace artgen {

// Stores pixels row by row from the top, so (x, y) lives at y * width + x, and changes them in two
// ways. Drawing blends a mask's coverage into what is already there and clips at the edges;
// filling, cropping and pasting copy colours unchanged and need coordinates that stay inside the
// picture.
Image::Image(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(width * height, fill) {}

void Image::draw(const Mask& mask, const Paint& paint, float opacity, int dx, int dy) {
    for (int y = 0; y < mask.height(); ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= height_)
            continue;
        // Taken at the centre of the target row, so a gradient stays fixed to the image when dy
        // shifts the mask.
        const Color colour = paint.at(ty + 0.5f);
        for (int x = 0; x < mask.width(); ++x) {
            const int tx = x + dx;
            const float cover = mask.at(x, y) * opacity;
            if (tx < 0 || tx >= width_ || cover <= 0)
                continue;
            Color& pixel = pixels_[ty * width_ + tx];
            pixel = mix(pixel, colour, cover);
        }
    }
}

void Image::draw(const Shape& shape, const Paint& paint, float opacity) {
    // The mask has the image's size, so shape coordinates are image coordinates.
    Mask mask(width_, height_);
    mask.add(shape);
    draw(mask, paint, opacity);
}

void Image::fill_exact(const Rect& rect, Color c) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            set(x, y, c);
    }
}

Image Image::crop(const Rect& rect) const {
    Image piece(rect.width(), rect.height());
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x)
            piece.set(x, y, at(rect.left + x, rect.top + y));
    }
    return piece;
}

void Image::paste(const Image& piece, int x, int y) {
    for (int py = 0; py < piece.height(); ++py) {
        for (int px = 0; px < piece.width(); ++px)
            set(x + px, y + py, piece.at(px, py));
    }
}

} // namespace artgen
