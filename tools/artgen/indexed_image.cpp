// Nearest-colour mapping. The palettes are chosen for the pictures, so no dithering is needed
// and the small images stay clean.
#include "tools/artgen/indexed_image.h"

#include <limits>

namespace artgen {
namespace {

uint8_t nearest(const std::vector<Color>& palette, Color c) {
    float best = std::numeric_limits<float>::max();
    uint8_t chosen = 0;
    for (size_t i = 0; i < palette.size(); ++i) {
        const float dr = palette[i].r - c.r;
        const float dg = palette[i].g - c.g;
        const float db = palette[i].b - c.b;
        // Weighted by how strongly the eye tells the channels apart.
        const float d = 0.3f * dr * dr + 0.59f * dg * dg + 0.11f * db * db;
        if (d < best) {
            best = d;
            chosen = static_cast<uint8_t>(i);
        }
    }
    return chosen;
}

} // namespace

IndexedImage::IndexedImage(const Image& picture, const Mask* opacity, std::vector<Color> palette)
    : width_(picture.width()), height_(picture.height()), palette_(std::move(palette)),
      indices_(width_ * height_), transparent_(width_ * height_, false) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            indices_[y * width_ + x] = nearest(palette_, picture.at(x, y));
            if (opacity != nullptr)
                transparent_[y * width_ + x] = opacity->at(x, y) < 0.5f;
        }
    }
}

} // namespace artgen
