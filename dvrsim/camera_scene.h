// One camera's synthetic scene: its own colour over most of the picture, a shape that moves
// with the time shown, the camera's name and that time.
#pragma once

#include "dvrsim/dvr_time.h"

#include <cairo.h>

#include <string>

struct Tile {
    double x, y, width, height;
};

// Draws channel's scene as it looks at the given time (live or recorded) into the tile.
void draw_camera_scene(cairo_t* cr, const Tile& tile, int channel, DvrTime shown);

// "CAM 03".
std::string camera_label(int channel);
