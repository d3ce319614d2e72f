// A client of the simulator's video stream written on a bare socket, so tests see every byte
// of the reply and its parts, and a JPEG decoder for what the parts carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct StreamPart {
    std::uint64_t frame = 0;
    std::int64_t timestamp_us = 0;
    std::string header;
    std::string jpeg;
};

class MjpegClient {
public:
    // Connects to 127.0.0.1:port and asks for target with Basic credentials token; a
    // receive_buffer above 0 sets the socket's receive buffer to that many bytes first.
    MjpegClient(int port, const std::string& target, const std::string& token,
                int receive_buffer = 0);
    ~MjpegClient();
    MjpegClient(const MjpegClient&) = delete;
    MjpegClient& operator=(const MjpegClient&) = delete;

    // The reply's header, up to and with its blank line; empty when none came within 5 s.
    const std::string& header();

    // The next part, or nothing when the stream ends, breaks or says something else.
    std::optional<StreamPart> next_part();

private:
    bool fill(std::size_t wanted);

    int fd_ = -1;
    std::string bytes_;
    std::string header_;
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    // Red, green and blue bytes of each pixel, row by row.
    std::vector<unsigned char> rgb;
};

// The JPEG decoded, or nothing when it is not one.
std::optional<DecodedImage> decode_jpeg(const std::string& jpeg);

// The text of the JPEG's first segment when it is a comment (0xFFFE right after the start of
// image), or nothing.
std::optional<std::string> leading_comment(const std::string& jpeg);

// The share of pixels within tolerance of the colour in each of red, green and blue.
double colour_share(const DecodedImage& image, unsigned char red, unsigned char green,
                    unsigned char blue, int tolerance = 32);
