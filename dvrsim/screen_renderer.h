// The DVR's screen as pixels: the cameras of the view, the split lines, the clock, the playback
// and recording marks and the search menu, drawn with cairo.
#pragma once

#include "dvrsim/dvr_state.h"

#include <cairo.h>

class ScreenRenderer {
public:
    ScreenRenderer(int width, int height);
    ~ScreenRenderer();

    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    // Draws the screen for the state and returns its pixels, 32 bits each in cairo's order
    // (blue, green, red, unused in memory), stride() bytes a row; valid until the next draw.
    const unsigned char* draw(const DvrState& state);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const;

private:
    void draw_tiles(const DvrState& state);
    void draw_marks(const DvrState& state);

    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};
