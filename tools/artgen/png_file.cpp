// PNG writing through libpng.
#include "tools/artgen/png_file.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace artgen {

namespace {

// Encodes rows of width pixels of channels bytes each (3: RGB, 4: RGBA).
void encode_png(const std::string& path, int width, int height, int channels,
                std::vector<png_byte>& rows) {
    // Closes the file on every way out, including the throws below. It is opened before libpng
    // starts, so a bad path fails with nothing else to release.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    // With no error handlers given, libpng uses its own, which jump back to the setjmp point
    // below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot start libpng");
    }
    // libpng keeps these pointers rather than copying the pixels, so rows and row_pointers must
    // outlive png_write_png. Building them before setjmp keeps a jump from skipping their
    // destructors.
    std::vector<png_bytep> row_pointers(height);
    for (int y = 0; y < height; ++y)
        row_pointers[y] = &rows[static_cast<size_t>(y) * width * channels];
    // setjmp returns 0 at first; an error in a later libpng call returns here again with a nonzero
    // value, which becomes an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, row_pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
}

} // namespace

void write_png(const std::string& path, const Image& image, int zoom) {
    const int width = image.width() * zoom;
    const int height = image.height() * zoom;
    std::vector<png_byte> rows(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division repeats each source pixel zoom times: at zoom 3, output columns 0
            // to 2 read column 0 and columns 3 to 5 read column 1.
            const Color c = image.at(x / zoom, y / zoom);
            png_byte* p = &rows[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = to_byte(c.r);
            p[1] = to_byte(c.g);
            p[2] = to_byte(c.b);
        }
    }
    encode_png(path, width, height, 3, rows);
}

// The mask is read at the image's own coordinates, so it has to cover the same width and height.
// Colours are stored unmultiplied by alpha, as PNG defines them.
void write_png(const std::string& path, const Image& image, const Mask& alpha) {
    const int width = image.width();
    const int height = image.height();
    std::vector<png_byte> rows(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color c = image.at(x, y);
            png_byte* p = &rows[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = to_byte(c.r);
            p[1] = to_byte(c.g);
            p[2] = to_byte(c.b);
            // Coverage outside 0 to 1 is cut off before scaling, so 1.2 is written as 255.
            p[3] = to_byte(std::clamp(alpha.at(x, y), 0.0f, 1.0f) * 255);
        }
    }
    encode_png(path, width, height, 4, rows);
}

} // namespace artgen
