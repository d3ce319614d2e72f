// One frame of the simulator's video as the stream sends it: the JPEG inside its multipart part,
// numbered and stamped with the time it was rendered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The boundary between the parts of GET /video.mjpg.
inline constexpr std::string_view kFrameBoundary = "nalvwebframe";

struct VideoFrame {
    // From 1, in the order the frames were rendered.
    std::uint64_t number = 0;
    // When rendering began, in microseconds of the realtime clock.
    std::int64_t timestamp_us = 0;
    // "--BOUNDARY", the part's header, the JPEG and a line end: what every watcher is sent.
    std::string part;
    std::size_t jpeg_offset = 0;
    std::size_t jpeg_size = 0;

    std::string_view jpeg() const { return std::string_view(part).substr(jpeg_offset, jpeg_size); }
};

// "frame=N t=MICROSECONDS", the text of the JPEG's comment segment.
std::string frame_comment(std::uint64_t number, std::int64_t timestamp_us);

// The frame with its part built around the JPEG.
VideoFrame make_video_frame(std::uint64_t number, std::int64_t timestamp_us, std::string_view jpeg);
