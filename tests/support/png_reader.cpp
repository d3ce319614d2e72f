/*
 * Decodes a PNG through libpng's simplified interface in two steps, header first and pixels
 * second, so the size limits apply before the pixel buffer is allocated.
 */
#include "tests/support/png_reader.h"

#include "platform/gdi/bitmap_file.h"

#include <png.h>

#include <cstring>

BOOL ReadPng(const char* path, PngImage* image) {
    if (image == nullptr)
        return FALSE;
    *image = PngImage{};
    if (path == nullptr)
        return FALSE;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path) == 0)
        return FALSE;
    // The product is taken in 64 bits so that it can't wrap around.
    if (png.width == 0 || png.height == 0 || png.width > uint32_t(kBitmapFileMaxSide) ||
        png.height > uint32_t(kBitmapFileMaxSide) ||
        uint64_t(png.width) * png.height > kBitmapFileMaxPixels) {
        png_image_free(&png);
        return FALSE;
    }
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(size_t(png.width) * png.height * 3);
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return FALSE;
    }
    // Filled separately and moved at the end, so a failed read leaves the caller's image empty.
    // Bytes 12, 34, 56 (hex) become 0x00123456.
    PngImage out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.pixels.resize(size_t(png.width) * png.height);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] =
            (uint32_t(rgb[i * 3]) << 16) | (uint32_t(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
    *image = std::move(out);
    return TRUE;
}
