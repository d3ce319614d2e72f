// A decoder for ICO files as icon resources hold them: of the images in the file, the one whose
// side is nearest to the size asked for, stored as a BMP-style image with its transparency mask.
// Every field is checked against the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // top row first, each 0x00RRGGBB
    std::vector<uint8_t> opaque;  // one per pixel: 1 where the icon shows, 0 where it is clear
};

// Decodes the image of the ICO file in data whose width is nearest to side. 0 on success; -1 for
// a malformed or truncated file, or one whose images are not BMP-style (image is then empty).
int IconFileDecode(const void* data, size_t size, int side, IconImage* image);
