// The pad's frame is lighter than the panel so that it stands out when the search key opens it.
#include "tools/artgen/nav_background.h"

namespace artgen {

Image paint_nav_background() {
    const float w = kNavWidth;
    const float h = kNavHeight;
    Image out(kNavWidth, kNavHeight, Color::rgb(30, 34, 44));
    out.draw(Shape::rounded_rect(0, 0, w, h, 9),
             Paint::vertical(0, Color::rgb(186, 190, 198), h, Color::rgb(112, 116, 126)));
    out.draw(Shape::rounded_rect(0, 0, w, 1.2f, 0).intersect(Shape::rounded_rect(0, 0, w, h, 9)),
             Paint::solid(Color::rgb(236, 238, 242)), 0.8f);
    const Shape inner = Shape::rounded_rect(3, 3, w - 3, h - 3, 7);
    out.draw(inner, Paint::vertical(3, Color::rgb(84, 88, 97), h - 3, Color::rgb(64, 67, 75)));
    // The inner edge is in shade at the top, as a recess lit from above.
    out.draw(inner.subtract(inner.moved({0, 2})), Paint::solid(Color::rgb(0, 0, 0)), 0.35f);

    const Shape well = Shape::rounded_rect(58.5f, 6.5f, 129.5f, 105.5f, 5)
                           .unite(Shape::rounded_rect(2.5f, 34.5f, 185.5f, 77.5f, 5));
    out.draw(well, Paint::solid(Color::rgb(36, 39, 46)));
    out.draw(well.subtract(well.moved({0, 1.5f})), Paint::solid(Color::rgb(0, 0, 0)), 0.4f);
    const Shape socket = Shape::rounded_rect(160.5f, 8.5f, 179.5f, 27.5f, 4);
    out.draw(socket, Paint::solid(Color::rgb(36, 39, 46)));
    return out;
}

} // namespace artgen
