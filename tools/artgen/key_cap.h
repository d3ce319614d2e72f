// The key cap every face is drawn on: a rounded rectangle with a dark rim, a vertical light
// gradient, a glossy upper half and a soft shadow under it.
#pragma once

#include "tools/artgen/face_style.h"
#include "tools/artgen/image.h"

namespace artgen {

// Draws the cap over the whole of face (which holds the background the key sits on), leaving
// one pixel of background round it so that neighbouring keys stand apart.
void draw_key_cap(Image& face, const CapColors& colors, float gloss, bool pressed);

} // namespace artgen
