// One picture of the stream as the viewer shows it: the whole viewer's pixels in the display's
// format (0x00RRGGBB), the letterbox bars already filled, and where the picture itself lies.
#pragma once

#include "platform/sys/windef.h"

#include <cstdint>
#include <vector>

struct VideoFrame {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    // Where the picture lies; the rest is bars. Kept so that a reused buffer is only filled anew
    // when the layout changes.
    RECT picture{0, 0, 0, 0};
    // The frame's number and render time from its comment, -1 when it carries none.
    int64_t number = -1;
    int64_t render_us = -1;
};
