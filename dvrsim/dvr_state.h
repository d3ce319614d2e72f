// What the simulated DVR shows at one moment: its view, its search menu, its playback and its
// recording mark.
#pragma once

#include "dvrsim/dvr_time.h"

#include <string_view>
#include <vector>

enum class ViewMode { single, split4, split9, split16 };

// The rows of the search menu, top to bottom.
enum class MenuRow { camera, date, time, play };

struct SearchMenu {
    bool open = false;
    MenuRow row = MenuRow::camera;
    // The camera and the recorded time that Enter plays.
    int camera = 1;
    DvrTime from;
};

struct Playback {
    // False for the live picture.
    bool active = false;
    // 1 for normal speed; 2 to 16 forward, -2 to -16 backward.
    int speed = 1;
    bool paused = false;
    // The recorded time shown.
    DvrTime position;
};

struct DvrState {
    ViewMode mode = ViewMode::single;
    // The selected camera, 1 to 16.
    int camera = 1;
    // The split's page, from 0; 0 in single view and 16-split.
    int page = 0;
    // The channels on screen, tile by tile from the top left.
    std::vector<int> cameras;
    bool sequence = false;
    SearchMenu menu;
    Playback playback;
    bool recording = false;
    // The DVR's clock.
    DvrTime now;
};

// "single", "split4", "split9" or "split16".
std::string_view view_mode_name(ViewMode mode);

// "camera", "date", "time" or "play".
std::string_view menu_row_name(MenuRow row);

// The number of tiles a mode shows: 1, 4, 9 or 16.
int tiles_of(ViewMode mode);
