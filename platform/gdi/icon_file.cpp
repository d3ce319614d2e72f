/*
 * Decodes one image of an ICO file by rebuilding its colour part as a BMP file in memory and
 * passing that to BitmapFileDecode. The directory is checked first, then the chosen entry's range,
 * then the image header, and each step relies on the one before it for its reads. The mask that
 * follows the colour rows is turned into the opaque array last, once the colours have decoded.
 */
#include "platform/gdi/icon_file.h"

#include "platform/gdi/bitmap_file.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kDirectoryHeader = 6;
constexpr size_t kDirectoryEntry = 16;
constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

// Widening each byte before its shift keeps the top one out of the sign bit of an int. Reading by
// bytes also works at any alignment; the caller checks the range.
uint32_t Read32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
void Write32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rows are padded to whole 32-bit words: 33 pixels at 1 bit give (33 + 31) / 32 * 4 = 8 bytes.
size_t RowBytes(size_t width, size_t bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// The entry whose width is nearest to side; the larger of two equally near.
const uint8_t* ChooseEntry(const uint8_t* bytes, size_t count, int side) {
    const uint8_t* best = nullptr;
    int bestDistance = 0;
    int bestWidth = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes + kDirectoryHeader + i * kDirectoryEntry;
        // The width field is one byte, in which 0 stands for 256.
        const int width = entry[0] == 0 ? 256 : entry[0];
        const int distance = std::abs(width - side);
        // For side 40, widths 32 and 48 are both 8 away, and 48 wins in either order.
        if (best == nullptr || distance < bestDistance ||
            (distance == bestDistance && width > bestWidth)) {
            best = entry;
            bestDistance = distance;
            bestWidth = width;
        }
    }
    return best;
}

} // namespace

int IconFileDecode(const void* data, size_t size, int side, IconImage* image) {
    *image = IconImage{};
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size < kDirectoryHeader || Read16(bytes) != 0 || Read16(bytes + 2) != 1)
        return -1;
    const size_t count = Read16(bytes + 4);
    if (count == 0 || size < kDirectoryHeader + count * kDirectoryEntry)
        return -1;
    const uint8_t* entry = ChooseEntry(bytes, count, side);
    const size_t length = Read32(entry + 8);
    const size_t offset = Read32(entry + 12);
    // Testing offset first keeps size - offset from wrapping, and the minimum length covers the
    // header fields read below.
    if (offset > size || length > size - offset || length < kInfoHeader)
        return -1;
    const uint8_t* dib = bytes + offset;
    const size_t headerSize = Read32(dib);
    const auto width = static_cast<int32_t>(Read32(dib + 4));
    const auto doubled = static_cast<int32_t>(Read32(dib + 8));
    const size_t bitsPerPixel = Read16(dib + 14);
    const size_t colorsUsed = Read32(dib + 32);
    // The height counts the colour rows and the mask rows; icons are stored bottom-up.
    if (headerSize < kInfoHeader || headerSize > length || width <= 0 || width > 256 ||
        doubled <= 0 || doubled % 2 != 0 || doubled / 2 > 256 || bitsPerPixel == 0 ||
        bitsPerPixel > 32 || colorsUsed > 256)
        return -1;
    const size_t height = static_cast<size_t>(doubled / 2);
    // Palette bytes, four per colour. A count of 0 means a full palette up to 8 bits per pixel, so
    // 4 bits give 16 * 4 = 64.
    const size_t palette = (colorsUsed != 0     ? colorsUsed
                            : bitsPerPixel <= 8 ? size_t{1} << bitsPerPixel
                                                : 0) *
                           4;
    const size_t colorBytes = RowBytes(size_t(width), bitsPerPixel) * height;
    const size_t maskRow = RowBytes(size_t(width), 1);
    // A 32 x 32 image at 4 bits with a 40-byte header has its mask at 40 + 64 + 512 = 616 and
    // needs 128 bytes more, 744 in all.
    const size_t maskAt = headerSize + palette + colorBytes;
    if (maskAt > length || maskRow * height > length - maskAt)
        return -1;

    // The colour part is a BMP file but for its file header and the height.
    std::vector<uint8_t> file(kFileHeader + maskAt);
    file[0] = 'B';
    file[1] = 'M';
    Write32(file.data() + 2, static_cast<uint32_t>(file.size()));
    Write32(file.data() + 10, static_cast<uint32_t>(kFileHeader + headerSize + palette));
    std::memcpy(file.data() + kFileHeader, dib, maskAt);
    // The copy ends before the mask, so the doubled height must be halved to match the rows it
    // holds.
    Write32(file.data() + kFileHeader + 8, static_cast<uint32_t>(height));
    BitmapFileImage colors;
    if (BitmapFileDecode(file.data(), file.size(), &colors) != 0)
        return -1;

    image->width = colors.width;
    image->height = colors.height;
    image->pixels = std::move(colors.pixels);
    image->opaque.resize(image->pixels.size());
    const uint8_t* mask = dib + maskAt;
    for (size_t y = 0; y < height; ++y) {
        // Mask rows are stored bottom-up, so output row 0 reads the last one.
        const uint8_t* row = mask + (height - 1 - y) * maskRow;
        for (size_t x = 0; x < size_t(width); ++x) {
            // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5. A set
            // bit means transparent.
            const bool clear = (row[x / 8] >> (7 - x % 8)) & 1;
            image->opaque[y * size_t(width) + x] = clear ? 0 : 1;
        }
    }
    return 0;
}
