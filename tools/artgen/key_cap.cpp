// Key caps.
#include "tools/artgen/key_cap.h"

#include <algorithm>

namespace artgen {

void draw_key_cap(Image& face, const CapColors& colors, float gloss, bool pressed) {
    const float w = static_cast<float>(face.width());
    const float h = static_cast<float>(face.height());
    const float radius = std::clamp(std::min(w, h) / 5.0f, 2.5f, 6.0f);

    // A raised key throws a shadow on the panel below it; a pressed one hardly does.
    face.draw(Shape::rounded_rect(1, 2, w - 1, h, radius), Paint::solid(Color::rgb(0, 0, 0)),
              pressed ? 0.15f : 0.45f);
    face.draw(Shape::rounded_rect(1, 1, w - 1, h - 1, radius), Paint::solid(colors.border));

    const Shape body = Shape::rounded_rect(2, 2, w - 2, h - 2, radius - 1);
    face.draw(body, Paint::vertical(2, colors.top, h - 2, colors.bottom));
    if (gloss > 0) {
        // Light from above: a bright edge along the top and a soft sheen fading by the middle.
        face.draw(body.intersect(Shape::rect(0, 0, w, 3)), Paint::solid(Color::rgb(255, 255, 255)),
                  gloss * 1.6f);
        Mask sheen(face.width(), face.height());
        sheen.add(body.intersect(Shape::rect(0, 0, w, h / 2)));
        face.draw(sheen, Paint::stops({{2, Color::rgb(255, 255, 255)}, {h / 2, colors.top}}),
                  gloss);
    } else {
        // A key pressed in has its top edge in shade.
        face.draw(body.intersect(Shape::rect(0, 0, w, 3.5f)), Paint::solid(Color::rgb(0, 0, 0)),
                  0.30f);
    }
}

} // namespace artgen
