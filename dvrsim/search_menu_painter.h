// The DVR's search menu drawn over the picture: the camera, date and time to play from, and
// "Play", with the selected row marked.
#pragma once

#include "dvrsim/dvr_state.h"

#include <cairo.h>

void draw_search_menu(cairo_t* cr, const SearchMenu& menu, double width, double height);
