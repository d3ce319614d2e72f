// JPEG encoding of the simulator's screen with libjpeg-turbo, with a comment segment that says
// which frame it is and when it was made.
#pragma once

#include <string>
#include <string_view>

class JpegEncoder {
public:
    explicit JpegEncoder(int quality = 80);
    ~JpegEncoder();

    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    // The JPEG of 32-bit pixels in cairo's order (blue, green, red, unused byte in memory), with
    // the comment in a COM segment right after the start of image; empty when encoding fails.
    std::string encode(const unsigned char* pixels, int width, int height, int stride,
                       std::string_view comment);

private:
    void* handle_;
    int quality_;
};
