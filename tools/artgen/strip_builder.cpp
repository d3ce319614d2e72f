// Strips. The parts of a strip that no face uses are left a plain dark grey.
#include "tools/artgen/strip_builder.h"

#include "tools/artgen/face_layout.h"
#include "tools/artgen/face_painter.h"

namespace artgen {
namespace {

// "DVR Back" is never placed on the panel; its faces are drawn as if it sat where "DVR Play"
// sits, which is the same size.
constexpr Rect kUnplacedStandIn{444, 524, 508, 564};

} // namespace

Image face_background(const FaceSpec& face, const Image& panel, const Image& nav) {
    const Image& host = face.host == Host::Nav ? nav : panel;
    const Rect where = face.destination.width() > 0 ? face.destination : kUnplacedStandIn;
    return host.crop(where);
}

Image build_strip(FaceState state, const Image& panel, const Image& nav, const TextRenderer& text) {
    Image strip(kStripWidth, kStripHeight, Color::rgb(30, 33, 40));
    for (const FaceSpec& face : all_faces()) {
        const Rect source = face.source.scaled(kUnit);
        const Image background = face_background(face, panel, nav);
        strip.paste(paint_face(face, state, background, text), source.left, source.top);
    }
    return strip;
}

} // namespace artgen
