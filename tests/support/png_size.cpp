#include "tests/support/png_size.h"

#include "tests/support/read_file.h"

#include <cstddef>

namespace nalvtest {

std::pair<int, int> PngSize(const std::string& path) {
    const std::string bytes = ReadFile(path);
    // The signature's "PNG" follows one byte; the header chunk's width and height, big-endian,
    // stand at 16 and 20.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {number(16), number(20)};
}

} // namespace nalvtest
