// The BMP decoder over untrusted bytes: a refused file leaves the image empty, an accepted one
// has exactly width x height pixels of 0x00RRGGBB within the documented limits.
#include "platform/gdi/bitmap_file.h"
#include "tests/fuzz/fuzz_require.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BitmapFileImage image;
    image.width = 7;
    image.pixels.assign(3, 0xFFFFFFFFu);
    const int result = BitmapFileDecode(data, size, &image);
    FUZZ_REQUIRE(result == 0 || result == -1);
    if (result != 0) {
        FUZZ_REQUIRE(image.width == 0 && image.height == 0 && image.pixels.empty());
        return 0;
    }
    FUZZ_REQUIRE(image.width > 0 && image.width <= kBitmapFileMaxSide);
    FUZZ_REQUIRE(image.height > 0 && image.height <= kBitmapFileMaxSide);
    FUZZ_REQUIRE(image.pixels.size() == static_cast<size_t>(image.width) * image.height);
    FUZZ_REQUIRE(image.pixels.size() <= kBitmapFileMaxPixels);
    for (const uint32_t pixel : image.pixels)
        FUZZ_REQUIRE((pixel & 0xFF000000u) == 0);
    return 0;
}
