// PNG previews of the artwork, for looking at it; the module itself only carries BMP files.
#pragma once

#include "tools/artgen/image.h"

#include <string>

namespace artgen {

// Writes image enlarged zoom times (nearest neighbour). Throws std::runtime_error on failure.
void write_png(const std::string& path, const Image& image, int zoom = 1);
// Writes image with an alpha channel: how much alpha covers each pixel.
void write_png(const std::string& path, const Image& image, const Mask& alpha);

} // namespace artgen
