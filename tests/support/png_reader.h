// Reads a PNG file into pixels of the display's format, so that tests can check screenshots.
#pragma once

#include "platform/sys/types.h"

#include <cstdint>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // top row first, each 0x00RRGGBB, alpha dropped
};

// Reads the PNG file at path into image. TRUE on success; FALSE for a missing, malformed or
// oversized file (image is then left empty).
BOOL ReadPng(const char* path, PngImage* image);
