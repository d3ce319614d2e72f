// Text on the simulator's screen as a DVR draws it: bold sans-serif on a box that keeps it
// readable over any picture.
#pragma once

#include <cairo.h>

#include <string_view>

struct Rgba {
    double red, green, blue, alpha = 1.0;
};

// Draws the text at size pixels on a box of the given colour whose top left is (x, y); returns
// the box's width. A box with alpha 0 is not drawn.
double draw_text_box(cairo_t* cr, std::string_view text, double x, double y, double size,
                     Rgba text_colour, Rgba box_colour);

// The width the box of draw_text_box would have.
double text_box_width(cairo_t* cr, std::string_view text, double size);

// The height of every box of that text size.
double text_box_height(double size);
