#include "dvrsim/screen_text.h"

#include <string>

namespace {

// Room between the text and the edge of its box, as a share of the text size.
constexpr double kPadding = 0.3;

void set_font(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

} // namespace

double text_box_width(cairo_t* cr, std::string_view text, double size) {
    set_font(cr, size);
    const std::string copy(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, copy.c_str(), &extents);
    return extents.x_advance + 2 * kPadding * size;
}

double text_box_height(double size) {
    return size * (1 + 2 * kPadding);
}

double draw_text_box(cairo_t* cr, std::string_view text, double x, double y, double size,
                     Rgba text_colour, Rgba box_colour) {
    const double width = text_box_width(cr, text, size);
    if (box_colour.alpha > 0) {
        cairo_set_source_rgba(cr, box_colour.red, box_colour.green, box_colour.blue,
                              box_colour.alpha);
        cairo_rectangle(cr, x, y, width, text_box_height(size));
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, text_colour.red, text_colour.green, text_colour.blue,
                          text_colour.alpha);
    // The baseline sits so that capitals are centred in the box.
    cairo_move_to(cr, x + kPadding * size, y + kPadding * size + 0.86 * size);
    const std::string copy(text);
    cairo_show_text(cr, copy.c_str());
    return width;
}
