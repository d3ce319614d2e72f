// The symbols on the faces, as coverage masks in three inks: the white symbol, its red parts
// (the record marks) and the camera number.
#pragma once

#include "tools/artgen/face_layout.h"
#include "tools/artgen/mask.h"
#include "tools/artgen/text_renderer.h"

namespace artgen {

struct GlyphLayers {
    Mask white;
    Mask red;
    Mask number;
};

// The symbol of face, for a face of width x height pixels.
GlyphLayers draw_glyph(const FaceSpec& face, int width, int height, const TextRenderer& text);

} // namespace artgen
