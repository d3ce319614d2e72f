// A picture of at most 16 colours, for the toolbox bitmap and the icon: palette indices per
// pixel, and which pixels an icon leaves transparent.
#pragma once

#include "tools/artgen/color.h"
#include "tools/artgen/image.h"

#include <cstdint>
#include <vector>

namespace artgen {

class IndexedImage {
public:
    // Maps every pixel to the nearest palette colour; pixels whose opacity is below one half
    // become transparent.
    IndexedImage(const Image& picture, const Mask* opacity, std::vector<Color> palette);

    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t index(int x, int y) const { return indices_[y * width_ + x]; }
    bool transparent(int x, int y) const { return transparent_[y * width_ + x]; }
    const std::vector<Color>& palette() const { return palette_; }

private:
    int width_;
    int height_;
    std::vector<Color> palette_;
    std::vector<uint8_t> indices_;
    std::vector<bool> transparent_;
};

} // namespace artgen
