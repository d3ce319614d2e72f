/*
 * Turns the bytes of an uncompressed BMP file into 32-bit pixels, top row first. BitmapFileDecode
 * lets ReadLayout check the headers and fill a Layout, then runs DecodeRow on the stored rows.
 * Once ReadLayout has succeeded, the palette and rows are known to lie inside the file, so
 * DecodeRow checks nothing but palette indices. The caller's image receives its size and pixels
 * after the last row has decoded.
 */
#include "platform/gdi/bitmap_file.h"

#include <utility>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40; // the longer versions start with the same fields
constexpr uint32_t BI_RGB = 0;

// Assembles little-endian bytes one by one, so neither the alignment of p nor the host's byte
// order matters: 0x34, 0x12 gives 0x1234.
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t Pixel(uint8_t r, uint8_t g, uint8_t b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

// The checked description of one file. Its pointers lead into the caller's bytes, so it must not
// outlive them.
struct Layout {
    uint32_t width;
    uint32_t rows;
    bool topDown;
    unsigned bitsPerPixel;
    const uint8_t* palette; // B, G, R, reserved per entry
    uint32_t paletteCount;
    const uint8_t* bits;
    // Bytes from the start of one stored row to the next, padding included.
    uint64_t stride;
};

// Reads the headers and checks that the palette and every row lie inside the file.
bool ReadLayout(const uint8_t* file, size_t size, Layout* layout) {
    // The size is tested first because the fixed header fields are then read without further
    // checks, and because it keeps the subtraction below from wrapping.
    if (size < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        return false;
    const uint8_t* info = file + kFileHeaderSize;
    const uint32_t infoSize = Read32(info);
    if (infoSize < kInfoHeaderSize || infoSize > size - kFileHeaderSize)
        return false;
    const int32_t width = static_cast<int32_t>(Read32(info + 4));
    const int32_t height = static_cast<int32_t>(Read32(info + 8));
    const uint16_t planes = Read16(info + 12);
    const uint16_t bitsPerPixel = Read16(info + 14);
    const uint32_t compression = Read32(info + 16);
    const uint32_t colorsUsed = Read32(info + 32);
    if (planes != 1 || compression != BI_RGB)
        return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 &&
        bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    // The most negative height has no positive counterpart; refuse it with the other nonsense.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    layout->width = static_cast<uint32_t>(width);
    // The sign of the height gives the row order: -10 means ten rows stored from the top down, 10
    // means ten rows from the bottom up.
    layout->topDown = height < 0;
    layout->rows = static_cast<uint32_t>(height < 0 ? -height : height);
    if (layout->width > kBitmapFileMaxSide || layout->rows > kBitmapFileMaxSide ||
        uint64_t{layout->width} * layout->rows > kBitmapFileMaxPixels)
        return false;
    layout->bitsPerPixel = bitsPerPixel;

    const uint64_t paletteStart = kFileHeaderSize + uint64_t{infoSize};
    layout->palette = nullptr;
    layout->paletteCount = 0;
    if (bitsPerPixel <= 8) {
        const uint32_t maxColors = 1u << bitsPerPixel;
        // Zero stands for a full palette, 16 entries at 4 bits. A shorter palette is allowed, and
        // DecodeRow then refuses indices past its end.
        const uint32_t count = colorsUsed == 0 ? maxColors : colorsUsed;
        if (count > maxColors || paletteStart + uint64_t{count} * 4 > size)
            return false;
        layout->palette = file + paletteStart;
        layout->paletteCount = count;
    }

    const uint64_t offBits = Read32(file + 10);
    // A gap between the palette and the pixels is accepted, an overlap is not. Above 8 bits the
    // palette count is zero, so this compares with the end of the headers.
    if (offBits < paletteStart + uint64_t{layout->paletteCount} * 4)
        return false;
    // Rows are padded to four bytes; a file may leave the last row's padding out.
    const uint64_t rowBytes = (uint64_t{layout->width} * bitsPerPixel + 7) / 8;
    // Five pixels at 24 bits take 15 bytes and a stride of 16, so three rows need 16*2 + 15 = 47
    // bytes.
    layout->stride = (rowBytes + 3) / 4 * 4;
    const uint64_t needed = layout->stride * (layout->rows - 1) + rowBytes;
    // The first comparison keeps size - offBits from wrapping.
    if (offBits > size || needed > size - offBits)
        return false;
    layout->bits = file + offBits;
    return true;
}

bool DecodeRow(const Layout& layout, const uint8_t* row, uint32_t* out) {
    const uint32_t width = layout.width;
    switch (layout.bitsPerPixel) {
    case 1:
    case 4:
    case 8: {
        const unsigned bits = layout.bitsPerPixel;
        const unsigned perByte = 8 / bits;
        const unsigned mask = (1u << bits) - 1;
        for (uint32_t x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits per pixel x = 0 shifts by 4
            // and x = 1 by 0.
            const unsigned shift = 8 - bits * (x % perByte + 1);
            const unsigned index = (row[x / perByte] >> shift) & mask;
            // One index beyond a shortened palette fails the whole file, since its entry could lie
            // outside the palette.
            if (index >= layout.paletteCount)
                return false;
            const uint8_t* entry = layout.palette + index * 4;
            out[x] = Pixel(entry[2], entry[1], entry[0]);
        }
        return true;
    }
    case 16:
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned v = Read16(row + x * 2);
            // Widen each 5-bit channel so that full intensity stays full.
            const auto widen = [](unsigned c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); };
            // The top bit of v is ignored. A channel of 31 becomes 248 | 7 = 255, and 16 becomes
            // 128 | 4 = 132.
            out[x] = Pixel(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31));
        }
        return true;
    case 24:
        for (uint32_t x = 0; x < width; ++x)
            out[x] = Pixel(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        return true;
    // The fourth byte of a pixel is dropped, so the result's high byte stays zero.
    case 32:
        for (uint32_t x = 0; x < width; ++x)
            out[x] = Pixel(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
        return true;
    }
    return false;
}

} // namespace

int BitmapFileDecode(const void* data, size_t size, BitmapFileImage* image) {
    if (image == nullptr)
        return -1;
    *image = BitmapFileImage{};
    Layout layout;
    if (data == nullptr || !ReadLayout(static_cast<const uint8_t*>(data), size, &layout))
        return -1;
    // Allocated after the size limits have been checked, and kept local so that a row failing
    // halfway leaves image empty.
    std::vector<uint32_t> pixels(size_t{layout.width} * layout.rows);
    for (uint32_t r = 0; r < layout.rows; ++r) {
        // In a bottom-up file of three rows, stored row 0 lands in row 2 of the image.
        const uint32_t y = layout.topDown ? r : layout.rows - 1 - r;
        if (!DecodeRow(layout, layout.bits + layout.stride * r,
                       pixels.data() + size_t{y} * layout.width))
            return -1;
    }
    image->width = static_cast<int>(layout.width);
    image->height = static_cast<int>(layout.rows);
    image->pixels = std::move(pixels);
    return 0;
}
