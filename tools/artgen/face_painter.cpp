// Faces: cap, drop shadow, then the inks of the symbol. A pressed face moves its symbol down
// by the key's travel.
#include "tools/artgen/face_painter.h"

#include "tools/artgen/face_glyphs.h"
#include "tools/artgen/key_cap.h"

namespace artgen {

Image paint_face(const FaceSpec& face, FaceState state, const Image& background,
                 const TextRenderer& text) {
    const FaceStyle& style = style_for(state);
    Image out = background;
    const bool close = face.glyph == Glyph::Close;
    draw_key_cap(out, close ? style.red : style.blue, style.gloss, state == FaceState::Pressed);

    const GlyphLayers glyph = draw_glyph(face, out.width(), out.height(), text);
    const int sink = style.sink;
    if (style.shadow > 0) {
        Mask shadow(out.width(), out.height());
        shadow.add(glyph.white);
        shadow.add(glyph.red);
        shadow.add(glyph.number);
        out.draw(shadow, Paint::solid(Color::rgb(4, 10, 30)), style.shadow, 0, sink + 1);
    }
    out.draw(glyph.red, Paint::solid(style.red_mark), 1.0f, 0, sink);
    out.draw(glyph.white, Paint::solid(style.glyph), 1.0f, 0, sink);
    out.draw(glyph.number, Paint::solid(style.number), 1.0f, 0, sink);
    return out;
}

} // namespace artgen
