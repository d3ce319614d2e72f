// The BMP decoder over untrusted bytes: a refused file leaves the image empty, an accepted one
// has exactly width x height pixels of 0x00RRGGBB within the documented limits.
#include "platform/gdi/bitmap_file.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BitmapFileImage image;
    image.width = 7;
    image.pixels.assign(3, 0xFFFFFFFFu);
    const int result = BitmapFileDecode(data, size, &image);
    Require(result == 0 || result == -1);
    if (result != 0) {
        Require(image.width == 0 && image.height == 0 && image.pixels.empty());
        return 0;
    }
    Require(image.width > 0 && image.width <= kBitmapFileMaxSide);
    Require(image.height > 0 && image.height <= kBitmapFileMaxSide);
    Require(image.pixels.size() == static_cast<size_t>(image.width) * image.height);
    Require(image.pixels.size() <= kBitmapFileMaxPixels);
    for (const uint32_t pixel : image.pixels)
        Require((pixel & 0xFF000000u) == 0);
    return 0;
}
