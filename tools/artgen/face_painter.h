// Paints one face: its key cap and symbol, in one state, over the background it sits on.
#pragma once

#include "tools/artgen/face_layout.h"
#include "tools/artgen/face_style.h"
#include "tools/artgen/image.h"
#include "tools/artgen/text_renderer.h"

namespace artgen {

// background is the piece of the host picture under the button, of the face's size.
Image paint_face(const FaceSpec& face, FaceState state, const Image& background,
                 const TextRenderer& text);

} // namespace artgen
