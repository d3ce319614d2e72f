// The four state strips: every face in one state, each at its place in the common layout.
#pragma once

#include "tools/artgen/face_layout.h"
#include "tools/artgen/face_style.h"
#include "tools/artgen/image.h"
#include "tools/artgen/text_renderer.h"

namespace artgen {

Image build_strip(FaceState state, const Image& panel, const Image& nav, const TextRenderer& text);

// The piece of the host picture a face is drawn over.
Image face_background(const FaceSpec& face, const Image& panel, const Image& nav);

} // namespace artgen
