// The frame number and render time that the simulator writes into each JPEG's comment segment
// ("frame=N t=MICROSECONDS"), read from the compressed frame before it is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

struct FrameStamp {
    int64_t frame = 0;
    // Microseconds of CLOCK_REALTIME when the frame was drawn.
    int64_t render_us = 0;
};

// The stamp of a JPEG whose comment follows its start marker, possibly after APPn segments;
// nothing for other data or a comment in another form.
std::optional<FrameStamp> read_frame_stamp(const uint8_t* data, size_t size);
