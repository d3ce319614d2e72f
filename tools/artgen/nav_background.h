// The navigation pad's background, 188 x 112: a grey frame with the cross-shaped well the
// arrow keys and Enter sit in, and a socket for the Close key.
#pragma once

#include "tools/artgen/image.h"

namespace artgen {

constexpr int kNavWidth = 188;
constexpr int kNavHeight = 112;

Image paint_nav_background();

} // namespace artgen
