// The panel is dark brushed metal, so that the blue keys and the clock's window carry the
// colour. Every feature keeps clear of the rectangles where the buttons and widgets sit; the
// faces take their corners from this picture, so keys and panel always meet seamlessly.
#include "tools/artgen/panel_background.h"

#include <cmath>
#include <cstdint>

namespace artgen {
namespace {

// A fixed hash, so that the grain is the same on every run and the committed files reproduce.
float grain(uint32_t x, uint32_t y) {
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFF) / 65535.0f - 0.5f;
}

void paint_body(Image& out) {
    const Paint body =
        Paint::vertical(0, Color::rgb(54, 60, 75), kPanelHeight, Color::rgb(29, 33, 43));
    for (int y = 0; y < out.height(); ++y) {
        const Color base = body.at(y + 0.5f);
        // Brushed metal: faint streaks along each row, a finer grain across it.
        const float row = grain(7, static_cast<uint32_t>(y)) * 2.2f;
        for (int x = 0; x < out.width(); ++x) {
            const float streak =
                row + grain(static_cast<uint32_t>(x / 23), static_cast<uint32_t>(y)) * 1.2f +
                grain(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) * 1.4f;
            out.set(x, y, {base.r + streak, base.g + streak, base.b + streak * 1.1f});
        }
    }
    // A bevel round the edge of the panel.
    const float w = kPanelWidth;
    const float h = kPanelHeight;
    out.draw(Shape::rect(0, 0, w, 1), Paint::solid(Color::rgb(255, 255, 255)), 0.22f);
    out.draw(Shape::rect(0, 0, 1, h), Paint::solid(Color::rgb(255, 255, 255)), 0.12f);
    out.draw(Shape::rect(0, h - 1, w, h), Paint::solid(Color::rgb(0, 0, 0)), 0.5f);
    out.draw(Shape::rect(w - 1, 0, w, h), Paint::solid(Color::rgb(0, 0, 0)), 0.4f);
}

// A recess: darker than the body, in shade along its top edge, lit along its bottom edge.
void paint_recess(Image& out, float left, float top, float right, float bottom, float radius,
                  Color fill) {
    const Shape well = Shape::rounded_rect(left, top, right, bottom, radius);
    out.draw(well.subtract(well.moved({0, -1})), Paint::solid(Color::rgb(255, 255, 255)), 0.10f);
    out.draw(well, Paint::solid(fill));
    out.draw(well.subtract(well.moved({0, 2})), Paint::solid(Color::rgb(0, 0, 0)), 0.45f);
}

void paint_viewer_bezel(Image& out) {
    // One bezel holds the screen and, under it, the row of camera keys.
    const Shape bezel = Shape::rounded_rect(7, 7, 723, 523, 7);
    out.draw(bezel.subtract(bezel.moved({0, -1})), Paint::solid(Color::rgb(255, 255, 255)), 0.12f);
    out.draw(bezel, Paint::vertical(7, Color::rgb(22, 25, 32), 523, Color::rgb(15, 17, 22)));
    out.draw(bezel.subtract(bezel.grown(-1)), Paint::solid(Color::rgb(0, 0, 0)), 0.55f);
    const Rect screen = kViewerRect;
    out.draw(Shape::rect(screen.left - 1.0f, screen.top - 1.0f, screen.right + 1.0f,
                         screen.bottom + 1.0f),
             Paint::solid(Color::rgb(52, 58, 72)));
    out.fill_exact(screen, Color::rgb(6, 7, 9));
}

void paint_clock_window(Image& out) {
    const Rect r = kClockRect;
    paint_recess(out, r.left - 6.0f, r.top - 6.0f, r.right + 6.0f, r.bottom + 6.0f, 6,
                 Color::rgb(14, 16, 22));
    out.draw(Shape::rect(r.left - 1.0f, r.top - 1.0f, r.right + 1.0f, r.bottom + 1.0f),
             Paint::solid(Color::rgb(24, 34, 78)));
    out.fill_exact(r, kClockBlue);
}

void paint_grille(Image& out) {
    // Speaker perforations under the clock, a product's detail that asks for no attention.
    for (int row = 0; row < 17; ++row) {
        for (int col = 0; col < 22; ++col) {
            const float x = 755.5f + col * 7.0f + (row % 2) * 3.5f;
            const float y = 139.5f + row * 7.0f;
            if (x > 904)
                continue;
            out.draw(Shape::circle({x, y + 0.9f}, 1.9f), Paint::solid(Color::rgb(255, 255, 255)),
                     0.09f);
            out.draw(Shape::circle({x, y}, 1.8f), Paint::solid(Color::rgb(9, 10, 14)), 0.9f);
        }
    }
}

void paint_label(Image& out, const TextRenderer& text, const std::string& label, int size,
                 float tracking, float centre_x, float top, Color colour, float opacity) {
    const Mask ink = text.render(label, size, tracking);
    const int dx = static_cast<int>(std::lround(centre_x - ink.width() / 2.0f));
    const int dy = static_cast<int>(std::lround(top));
    out.draw(ink, Paint::solid(Color::rgb(0, 0, 0)), 0.5f * opacity, dx, dy + 1);
    out.draw(ink, Paint::solid(colour), opacity, dx, dy);
}

void paint_trays(Image& out, const TextRenderer& text) {
    // The well the navigation pad opens in, with a hint of what opens it.
    paint_recess(out, 725, 302, 921, 422, 9, Color::rgb(22, 25, 33));
    paint_label(out, text, "DVR SEARCH", 10, 1.5f, 823, 356, Color::rgb(84, 94, 116), 1.0f);
    // The PC keys, and the grid of screen and snapshot keys.
    paint_recess(out, 729, 425, 919, 473, 7, Color::rgb(24, 28, 37));
    paint_recess(out, 729, 479, 919, 569, 7, Color::rgb(24, 28, 37));
}

void paint_mark(Image& out, const TextRenderer& text) {
    paint_label(out, text, "NALVWEB", 26, 2.5f, 172, 530, Color::rgb(226, 231, 242), 1.0f);
    paint_label(out, text, "NETWORK  DVR  CONTROL", 9, 2.2f, 172, 558, Color::rgb(120, 132, 156),
                1.0f);
}

} // namespace

Image paint_panel_background(const TextRenderer& text) {
    Image out(kPanelWidth, kPanelHeight);
    paint_body(out);
    paint_viewer_bezel(out);
    paint_clock_window(out);
    paint_grille(out);
    paint_trays(out, text);
    paint_mark(out, text);
    return out;
}

} // namespace artgen
