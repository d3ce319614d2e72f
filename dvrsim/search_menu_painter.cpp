/*
 * Paints the search menu as a centred panel over whatever the cairo context already shows:
 * background, border, title, then the rows from top to bottom. Every measure derives from the
 * given width and height, so the menu scales with the picture. Nothing is kept between calls; the
 * values are formatted anew from the menu's state.
 */
#include "dvrsim/search_menu_painter.h"

#include "dvrsim/camera_scene.h"
#include "dvrsim/screen_text.h"

#include <array>
#include <string>

namespace {

const Rgba kPanel{0.05, 0.08, 0.2, 0.93};
const Rgba kTitle{1, 0.85, 0.2};
const Rgba kText{1, 1, 1};
const Rgba kSelected{0.15, 0.45, 0.9};
// Alpha 0 makes draw_text_box leave out the box, so text lies directly on the panel or the
// selection bar.
const Rgba kNone{0, 0, 0, 0};

} // namespace

void draw_search_menu(cairo_t* cr, const SearchMenu& menu, double width, double height) {
    const double size = height / 24;
    // At height 480 the text size is 20, a row 41.6 and the panel 232.96 high.
    const double row_height = text_box_height(size) * 1.3;
    const double panel_width = width * 0.46;
    const double panel_height = row_height * 5.6;
    const double left = (width - panel_width) / 2;
    const double top = (height - panel_height) / 2;

    cairo_set_source_rgba(cr, kPanel.red, kPanel.green, kPanel.blue, kPanel.alpha);
    cairo_rectangle(cr, left, top, panel_width, panel_height);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.7, 0.75, 0.9);
    cairo_set_line_width(cr, 2);
    // A stroke is centred on its path, so insetting by half its width keeps the border inside the
    // panel.
    cairo_rectangle(cr, left + 1, top + 1, panel_width - 2, panel_height - 2);
    cairo_stroke(cr);
    draw_text_box(cr, "SEARCH", left + size, top + size * 0.4, size, kTitle, kNone);

    // The order matters: menu.row is compared with the index here.
    const std::array<std::pair<std::string, std::string>, 4> rows{{
        {"Camera", camera_label(menu.camera)},
        {"Date", format_date(menu.from)},
        {"Time", format_hour_minute(menu.from)},
        {"Play", ""},
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = top + row_height * (1.2 + static_cast<double>(i));
        if (static_cast<std::size_t>(menu.row) == i) {
            cairo_set_source_rgba(cr, kSelected.red, kSelected.green, kSelected.blue, 1);
            cairo_rectangle(cr, left + size * 0.5, y, panel_width - size, row_height * 0.9);
            cairo_fill(cr);
        }
        const double text_y = y + (row_height * 0.9 - text_box_height(size)) / 2;
        draw_text_box(cr, rows[i].first, left + size, text_y, size, kText, kNone);
        // "Play" has no value to change, so it gets no arrows.
        if (!rows[i].second.empty()) {
            const std::string value = "\u25c0 " + rows[i].second + " \u25b6";
            draw_text_box(cr, value, left + panel_width * 0.38, text_y, size, kText, kNone);
        }
    }
}
