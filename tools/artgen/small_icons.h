// The module's two small pictures: the 16 x 15 toolbox bitmap a form designer shows for the
// control, and the icon with its 32 x 32 and 16 x 16 images; both in 16 colours.
#pragma once

#include "tools/artgen/image.h"
#include "tools/artgen/indexed_image.h"

#include <vector>

namespace artgen {

// The blue key with its camera, drawn at any size on background; opacity, when given, gets
// where the key covers the picture.
Image paint_key(int width, int height, Color background, Mask* opacity);

IndexedImage paint_toolbox_bitmap();
// Largest first.
std::vector<IndexedImage> paint_icon_images();

} // namespace artgen
