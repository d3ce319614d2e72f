#include "dvrsim/camera_scene.h"

#include "dvrsim/camera_palette.h"
#include "dvrsim/screen_text.h"

#include <algorithm>
#include <cstdio>

namespace {

// The moving shape crosses the tile and comes back in this time.
constexpr long kSweepMilliseconds = 4000;

const Rgba kWhite{1, 1, 1};
const Rgba kLabelBox{0, 0, 0, 0.55};

// Each camera's shape is that much further on its way, so the tiles of a split do not move as one.
constexpr long kPhasePerChannel = 700;

// From 0 to 1 and back over one sweep, so the shape moves at an even pace.
double sweep_phase(DvrTime shown, int channel) {
    const long ms = static_cast<long>(
        (shown.time_since_epoch().count() + channel * kPhasePerChannel) % (2 * kSweepMilliseconds));
    const double t = static_cast<double>(ms) / kSweepMilliseconds;
    return t <= 1 ? t : 2 - t;
}

} // namespace

std::string camera_label(int channel) {
    char text[16];
    std::snprintf(text, sizeof text, "CAM %02d", channel);
    return text;
}

void draw_camera_scene(cairo_t* cr, const Tile& tile, int channel, DvrTime shown) {
    const CameraColour colour = camera_colour(channel);
    cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
    cairo_rectangle(cr, tile.x, tile.y, tile.width, tile.height);
    cairo_fill(cr);

    // A light square, outlined, that a viewer sees move; small beside the tile's colour.
    const double side = tile.height / 6;
    const double x = tile.x + side / 2 + sweep_phase(shown, channel) * (tile.width - 2 * side);
    const double y = tile.y + tile.height * 0.55;
    cairo_rectangle(cr, x, y, side, side);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, std::max(1.0, side / 16));
    cairo_stroke(cr);

    const double size = std::max(9.0, tile.height / 16);
    const double margin = size / 2;
    draw_text_box(cr, camera_label(channel), tile.x + margin, tile.y + margin, size, kWhite,
                  kLabelBox);
    draw_text_box(cr, format_clock(shown), tile.x + margin,
                  tile.y + tile.height - margin - text_box_height(size), size, kWhite, kLabelBox);
}
