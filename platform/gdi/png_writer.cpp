/*
 * Packs a surface into RGB bytes, encodes them as a whole PNG in memory with libpng and then
 * passes the result to WriteFileContent, so a failed encoding never reaches the path.
 */
#include "platform/gdi/png_writer.h"

#include "platform/sys/file_write.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

BOOL WriteSurfacePng(const Surface* surface, const char* path) {
    if (surface == nullptr || path == nullptr || surface->pixels == nullptr ||
        surface->width <= 0 || surface->height <= 0 || surface->stride < surface->width) {
        errno = EINVAL;
        return FALSE;
    }
    const size_t width = size_t(surface->width);
    std::vector<uint8_t> rgb(width * size_t(surface->height) * 3);
    for (int y = 0; y < surface->height; ++y) {
        // The stride counts pixels, not bytes, and may exceed the width; the packed output leaves
        // the extra pixels out.
        const uint32_t* row = surface->pixels + size_t(y) * size_t(surface->stride);
        uint8_t* out = rgb.data() + size_t(y) * width * 3;
        for (size_t x = 0; x < width; ++x) {
            // A pixel 0x00112233 becomes the bytes 11, 22, 33 in hex.
            out[x * 3] = static_cast<uint8_t>(row[x] >> 16);
            out[x * 3 + 1] = static_cast<uint8_t>(row[x] >> 8);
            out[x * 3 + 2] = static_cast<uint8_t>(row[x]);
        }
    }
    // The simplified interface reports errors through its result, never by a long jump.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface->width);
    image.height = static_cast<png_uint_32>(surface->height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    std::vector<uint8_t> encoded;
    // With a null buffer libpng only reports the size needed; the second call encodes into a
    // buffer of that size. Row stride 0 means tightly packed rows.
    bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) != 0;
    if (ok) {
        encoded.resize(size);
        ok = png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr) !=
             0;
    }
    png_image_free(&image);
    if (!ok) {
        errno = ENOMEM;
        return FALSE;
    }
    return WriteFileContent(path, encoded.data(), size) ? TRUE : FALSE;
}
