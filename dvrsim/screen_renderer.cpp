/*
 * Paints a DvrState onto one cairo image surface that lives as long as the renderer. draw works
 * from back to front, tiles and split lines, then the marks, then the open menu, so that each
 * layer covers the one before. It returns the surface's own memory, not a copy, and the next draw
 * paints over it. Positions and text sizes are worked out from width_ and height_ on each call, so
 * the layout scales with the picture.
 */
#include "dvrsim/screen_renderer.h"

#include "dvrsim/camera_scene.h"
#include "dvrsim/screen_text.h"
#include "dvrsim/search_menu_painter.h"

#include <cmath>
#include <string>

namespace {

const Rgba kWhite{1, 1, 1};
const Rgba kShade{0, 0, 0, 0.55};
const Rgba kRecord{0.9, 0.1, 0.1};
const Rgba kPlayback{1, 0.85, 0.2};

// "PLAY ▶ 2×", "REW ◀ 4×" or "PAUSE ❚❚".
std::string playback_mark(const Playback& playback) {
    // Pause wins over direction and speed. Otherwise the sign is the direction and only the
    // magnitude is printed: -4 gives "REW ◀ 4×".
    if (playback.paused)
        return "PAUSE \u275a\u275a";
    const int speed = playback.speed < 0 ? -playback.speed : playback.speed;
    return (playback.speed < 0 ? "REW \u25c0 " : "PLAY \u25b6 ") + std::to_string(speed) + "\u00d7";
}

} // namespace

ScreenRenderer::ScreenRenderer(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr_(cairo_create(surface_)) {}

ScreenRenderer::~ScreenRenderer() {
    // The context holds its own reference to the surface, so the pixels are freed only once both
    // are released.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

int ScreenRenderer::stride() const {
    // cairo decides the row length; step through the rows by this value, not by one computed from
    // the width.
    return cairo_image_surface_get_stride(surface_);
}

const unsigned char* ScreenRenderer::draw(const DvrState& state) {
    draw_tiles(state);
    draw_marks(state);
    if (state.menu.open)
        draw_search_menu(cr_, state.menu, width_, height_);
    // Direct access to the pixels requires that cairo has finished its pending drawing.
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

void ScreenRenderer::draw_tiles(const DvrState& state) {
    // The grid is square: 4 tiles give 2 across, 9 give 3.
    const int across = static_cast<int>(std::lround(std::sqrt(tiles_of(state.mode))));
    // Playback moves the cameras' time only; the clock in draw_marks keeps showing state.now.
    const DvrTime shown = state.playback.active ? state.playback.position : state.now;
    for (int i = 0; i < across * across; ++i) {
        // Neighbours compute their shared edge the same way, so no gap or overlap appears: a width
        // of 100 with 3 across has edges 0, 33, 66 and 100, and the last tile takes the spare
        // pixel.
        const double x0 = std::floor(width_ * (i % across) / static_cast<double>(across));
        const double x1 = std::floor(width_ * (i % across + 1) / static_cast<double>(across));
        const double y0 = std::floor(height_ * (i / across) / static_cast<double>(across));
        const double y1 = std::floor(height_ * (i / across + 1) / static_cast<double>(across));
        const Tile tile{x0, y0, x1 - x0, y1 - y0};
        if (static_cast<std::size_t>(i) < state.cameras.size()) {
            draw_camera_scene(cr_, tile, state.cameras[static_cast<std::size_t>(i)], shown);
        } else {
            // A split's last page has tiles without a channel.
            cairo_set_source_rgb(cr_, 0.08, 0.08, 0.08);
            cairo_rectangle(cr_, tile.x, tile.y, tile.width, tile.height);
            cairo_fill(cr_);
        }
    }
    // The lines between the tiles, as a DVR draws its splits.
    cairo_set_source_rgb(cr_, 0.85, 0.85, 0.85);
    // A single tile adds no lines, and the fill below then paints nothing.
    for (int k = 1; k < across; ++k) {
        const double x = std::floor(width_ * k / static_cast<double>(across));
        const double y = std::floor(height_ * k / static_cast<double>(across));
        cairo_rectangle(cr_, x - 1, 0, 2, height_);
        cairo_rectangle(cr_, 0, y - 1, width_, 2);
    }
    cairo_fill(cr_);
}

void ScreenRenderer::draw_marks(const DvrState& state) {
    const double size = height_ / 30.0;
    const double margin = size / 2;
    const std::string clock = format_date_time(state.now);
    const double clock_width = text_box_width(cr_, clock, size);
    const double right = width_ - margin;
    draw_text_box(cr_, clock, right - clock_width, margin, size, kWhite, kShade);
    // y moves down only past marks that are drawn, so SEQ takes the place of REC when nothing is
    // recorded.
    double y = margin + text_box_height(size) + margin / 2;
    if (state.recording) {
        const std::string rec = "\u25cf REC";
        draw_text_box(cr_, rec, right - text_box_width(cr_, rec, size), y, size, kRecord, kShade);
        y += text_box_height(size) + margin / 2;
    }
    if (state.sequence) {
        const std::string seq = "SEQ";
        draw_text_box(cr_, seq, right - text_box_width(cr_, seq, size), y, size, kWhite, kShade);
    }
    if (state.playback.active) {
        const std::string mark =
            playback_mark(state.playback) + "  " + format_date_time(state.playback.position);
        const double big = size * 1.2;
        const double mark_width = text_box_width(cr_, mark, big);
        // Centred, and raised one text size above the bottom margin: at height 480 the box spans
        // about 425 to 456.
        draw_text_box(cr_, mark, (width_ - mark_width) / 2,
                      height_ - margin - text_box_height(big) - size, big, kPlayback, kShade);
    }
}
