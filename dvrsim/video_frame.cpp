/*
 * Wraps a JPEG in its multipart header once, giving a single string to send while the picture can
 * still be cut out of it.
 */
#include "dvrsim/video_frame.h"

std::string frame_comment(std::uint64_t number, std::int64_t timestamp_us) {
    return "frame=" + std::to_string(number) + " t=" + std::to_string(timestamp_us);
}

VideoFrame make_video_frame(std::uint64_t number, std::int64_t timestamp_us,
                            std::string_view jpeg) {
    VideoFrame frame;
    frame.number = number;
    frame.timestamp_us = timestamp_us;
    frame.part = "--" + std::string(kFrameBoundary) +
                 "\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(jpeg.size()) +
                 "\r\nX-Frame: " + std::to_string(number) +
                 "\r\nX-Timestamp: " + std::to_string(timestamp_us) + "\r\n\r\n";
    // Taken while the part holds only the header, so it is where the JPEG will begin; an offset
    // stays valid when the frame is copied.
    frame.jpeg_offset = frame.part.size();
    frame.jpeg_size = jpeg.size();
    frame.part.append(jpeg);
    // This line end is not counted in Content-Length.
    frame.part += "\r\n";
    return frame;
}
