// A decoder for BMP files that come from outside: uncompressed 1, 4 and 8 bits per pixel with a
// palette, 16 (5-5-5), 24 and 32 bits, bottom-up or top-down. Every field is checked against the
// bytes given; a malformed file is refused, never read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BitmapFileImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // top row first, each 0x00RRGGBB
};

// The largest image the decoder accepts: a side of 32768 pixels, 64 Mi pixels in all.
constexpr int kBitmapFileMaxSide = 1 << 15;
constexpr uint64_t kBitmapFileMaxPixels = uint64_t{1} << 26;

// Decodes size bytes of a BMP file into image. 0 on success; -1 for a file that is malformed,
// truncated, too large or of a kind this decoder does not read (image is then left empty).
int BitmapFileDecode(const void* data, size_t size, BitmapFileImage* image);
