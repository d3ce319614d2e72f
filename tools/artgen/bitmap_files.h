// The file formats the module's resources use: 24-bit and 4-bit BMP files and ICO files of
// 4-bit images. Each encoder returns the whole file's bytes.
#pragma once

#include "tools/artgen/image.h"
#include "tools/artgen/indexed_image.h"

#include <string>
#include <vector>

namespace artgen {

std::string encode_bmp24(const Image& image);
std::string encode_bmp4(const IndexedImage& image);
// One icon file holding every image given, largest first as the loaders expect.
std::string encode_ico(const std::vector<IndexedImage>& images);

} // namespace artgen
