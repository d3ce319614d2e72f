// All pictures show a blue key with the camera of the camera keys, so the control looks the
// same in a toolbox, a file list and its About box. They are drawn anti-aliased and mapped to a
// palette made for them: blues for the key and its edges, greys for the toolbox's background.
#include "tools/artgen/small_icons.h"

#include "tools/artgen/shape.h"

namespace artgen {
namespace {

const std::vector<Color>& palette() {
    static const std::vector<Color> colours = {
        Color::rgb(0, 0, 0),       Color::rgb(255, 255, 255), Color::rgb(192, 192, 192),
        Color::rgb(128, 128, 128), Color::rgb(14, 30, 76),    Color::rgb(28, 54, 124),
        Color::rgb(44, 80, 164),   Color::rgb(66, 108, 200),  Color::rgb(100, 144, 230),
        Color::rgb(158, 188, 240), Color::rgb(210, 222, 246), Color::rgb(222, 44, 40),
        Color::rgb(104, 110, 140), Color::rgb(150, 172, 222), Color::rgb(60, 64, 84),
        Color::rgb(226, 228, 234),
    };
    return colours;
}

} // namespace

Image paint_key(int width, int height, Color background, Mask* opacity) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float s = std::min(w, h);
    Image out(width, height, background);
    // The rim is one pixel up to 32 pixels and grows with larger pictures.
    const float rim = std::max(1.0f, s / 32);
    const Shape outline = Shape::rounded_rect(0.5f, 0.5f, w - 0.5f, h - 0.5f, s / 6);
    const Shape body =
        Shape::rounded_rect(0.5f + rim, 0.5f + rim, w - 0.5f - rim, h - 0.5f - rim, s / 6 - rim);
    out.draw(outline, Paint::solid(Color::rgb(14, 30, 76)));
    out.draw(body, Paint::vertical(1, Color::rgb(100, 144, 230), h - 1, Color::rgb(28, 54, 124)));
    if (opacity != nullptr)
        opacity->add(outline);

    // The cine camera: two reels on the body, the lens cone widening to the right.
    const float u = s / 16;
    const float cx = w / 2 - 0.5f * u;
    const float cy = h / 2 + u;
    Mask camera(width, height);
    camera.add(Shape::rounded_rect(cx - 5.5f * u, cy - 2 * u, cx + 2 * u, cy + 3.5f * u, u));
    camera.add(Shape::circle({cx - 3.3f * u, cy - 4 * u}, 1.8f * u));
    camera.add(Shape::circle({cx + 0.2f * u, cy - 4 * u}, 1.8f * u));
    camera.add(Shape::polygon({{cx + 1.5f * u, cy + 0.2f * u},
                               {cx + 6 * u, cy - 2.2f * u},
                               {cx + 6 * u, cy + 3.7f * u},
                               {cx + 1.5f * u, cy + 1.3f * u}}));
    out.draw(camera, Paint::solid(Color::rgb(255, 255, 255)));
    return out;
}

IndexedImage paint_toolbox_bitmap() {
    // Toolbox pictures sit on the standard light grey, which hosts take as transparent.
    const Image picture = paint_key(16, 15, Color::rgb(192, 192, 192), nullptr);
    return IndexedImage(picture, nullptr, palette());
}

std::vector<IndexedImage> paint_icon_images() {
    std::vector<IndexedImage> images;
    for (int size : {32, 16}) {
        Mask opacity(size, size);
        // Edge pixels blend into the rim's own colour, not into black, as the icon is drawn
        // over whatever the desktop shows.
        const Image picture = paint_key(size, size, Color::rgb(14, 30, 76), &opacity);
        images.emplace_back(picture, &opacity, palette());
    }
    return images;
}

} // namespace artgen
