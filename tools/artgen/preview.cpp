// The composite takes every face from the strip exactly as the panel view cuts it, so what it
// shows is what the control shows.
#include "tools/artgen/preview.h"

#include "tools/artgen/face_layout.h"

#include <cstring>

namespace artgen {

Image compose_panel(const Image& panel, const Image& nav, const Image& normal_strip,
                    const Image& disabled_strip, bool show_nav) {
    Image out = panel;
    Image pad = nav;
    for (const FaceSpec& face : all_faces()) {
        // "Control" is hidden by the panel view and "DVR Back" is never placed.
        if (face.destination.width() == 0 || std::strcmp(face.name, "Control") == 0)
            continue;
        // Cameras 9 to 16 start, and stay, disabled.
        const bool disabled = face.glyph == Glyph::Camera && face.number > 8;
        const Image& strip = disabled ? disabled_strip : normal_strip;
        const Image piece = strip.crop(face.source.scaled(kUnit));
        if (face.host == Host::Panel)
            out.paste(piece, face.destination.left, face.destination.top);
        else
            pad.paste(piece, face.destination.left, face.destination.top);
    }
    if (show_nav)
        out.paste(pad, kNavOnPanel.left, kNavOnPanel.top);
    return out;
}

} // namespace artgen
