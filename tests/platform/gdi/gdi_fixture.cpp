/*
 * Holds the helpers that the GDI tests share: memory contexts with a bitmap selected, surfaces
 * with guarded row ends, a BMP file writer and a module with test pictures. MakeBmp produces the
 * file bytes, TestModule registers them as resources, and BitmapPixels reads any resulting bitmap
 * back as 0x00RRGGBB values for comparison.
 */
#include "gdi_fixture.h"

#include <cstring>

MemoryDc::MemoryDc(int w, int h, uint32_t fill) : width(w), height(h) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), fill);
    bitmap = CreateBitmap(w, h, 1, 32, pixels.data());
    dc = CreateCompatibleDC(nullptr);
    // The bitmap that was selected before is kept so the destructor can put it back.
    m_previous = SelectObject(dc, bitmap);
}

MemoryDc::~MemoryDc() {
    // The order matters: a bitmap still selected into a context cannot be deleted, so it is
    // swapped out first.
    SelectObject(dc, m_previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

std::vector<uint32_t> MemoryDc::Pixels() const {
    return BitmapPixels(bitmap);
}

uint32_t MemoryDc::At(int x, int y) const {
    // Copies the whole bitmap on each call, so it sees the latest drawing but is slow in loops
    // over large pictures. The coordinates are not checked and must lie inside the bitmap.
    return Pixels()[size_t(y) * width + x];
}

FrameBuffer::FrameBuffer(int width, int height, uint32_t fill) {
    // Rows are longer than the visible width; the extra pixels hold a sentinel that SlackUntouched
    // looks for after drawing.
    const int stride = width + kSlack;
    storage.assign(size_t(stride) * size_t(height), kSentinel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            storage[size_t(y) * stride + x] = fill;
    // The surface points into storage, so storage must not be resized afterwards.
    surface = Surface{storage.data(), width, height, stride};
}

bool FrameBuffer::SlackUntouched() const {
    for (int y = 0; y < surface.height; ++y)
        for (int x = surface.width; x < surface.stride; ++x)
            if (At(x, y) != kSentinel)
                return false;
    return true;
}

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

} // namespace

std::vector<uint8_t> MakeBmp(int width, int height, int bpp, const std::vector<uint32_t>& palette,
                             const std::function<uint32_t(int, int)>& value, bool topDown) {
    // Rounds each row up to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, giving 151 /
    // 32 = 4 words, or 16 bytes.
    const size_t stride = (size_t(width) * size_t(bpp) + 31) / 32 * 4;
    const size_t paletteBytes = palette.size() * 4;
    const size_t offBits = 14 + 40 + paletteBytes;
    // The zero fill matters: it supplies the row padding, the compression field, the fourth byte
    // of palette entries and the clear bits that packed pixels are merged into.
    std::vector<uint8_t> b(offBits + stride * size_t(height), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, uint32_t(offBits));
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(width));
    // A negative height marks a file whose top row comes first.
    Put32(b, 22, uint32_t(topDown ? -height : height));
    Put16(b, 26, 1);
    Put16(b, 28, uint32_t(bpp));
    Put32(b, 46, uint32_t(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        b[54 + i * 4] = uint8_t(palette[i]);
        b[54 + i * 4 + 1] = uint8_t(palette[i] >> 8);
        b[54 + i * 4 + 2] = uint8_t(palette[i] >> 16);
    }
    for (int y = 0; y < height; ++y) {
        const int fileRow = topDown ? y : height - 1 - y;
        uint8_t* row = b.data() + offBits + size_t(fileRow) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t v = value(x, y);
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / bpp;
                // The leftmost pixel takes the highest bits: at 4 bits x = 0 shifts by 4 and x = 1
                // by 0. The value must fit in bpp bits, or it spills into its neighbour.
                const int shift = 8 - bpp * (x % perByte + 1);
                row[x / perByte] = uint8_t(row[x / perByte] | (v << shift));
                break;
            }
            case 16:
                row[x * 2] = uint8_t(v);
                row[x * 2 + 1] = uint8_t(v >> 8);
                break;
            case 24:
                row[x * 3] = uint8_t(v);
                row[x * 3 + 1] = uint8_t(v >> 8);
                row[x * 3 + 2] = uint8_t(v >> 16);
                break;
            case 32:
                Put32(b, size_t(row - b.data()) + size_t(x) * 4, v);
                break;
            }
        }
    }
    return b;
}

uint32_t Colour24(int x, int y) {
    // Within the 7 by 3 picture no channel leaves its byte: the last pixel, (6, 2), is 0xD6E2C0.
    return uint32_t(0x10 + x * 0x21) << 16 | uint32_t(0x80 + y * 0x31) << 8 |
           uint32_t(0xF0 - x * 7 - y * 3);
}

HINSTANCE TestModule() {
    // Static, because the resource entries point into these vectors, and built before the entries
    // that use them. Registration happens once, on the first call.
    static const std::vector<uint8_t> bmp24 = MakeBmp(7, 3, 24, {}, Colour24);
    static const std::vector<uint8_t> quadrants = MakeBmp(2, 2, 24, {}, [](int x, int y) {
        const uint32_t colours[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
        return colours[y][x];
    });
    // Keeps the 54 header bytes and just 6 of the 72 pixel bytes, so the headers read well but the
    // picture is incomplete.
    static const std::vector<uint8_t> broken(bmp24.begin(), bmp24.begin() + 60);
    static const ResourceEntry entries[] = {
        {RT_BITMAP, kBmp24, bmp24.data(), DWORD(bmp24.size())},
        {RT_BITMAP, kBmpQuadrants, quadrants.data(), DWORD(quadrants.size())},
        {RT_BITMAP, kBmpBroken, broken.data(), DWORD(broken.size())},
    };
    static const ResourceTable table{"gdi_tests", entries, sizeof entries / sizeof entries[0]};
    static HINSTANCE instance = RegisterModuleResources(&table);
    return instance;
}

std::vector<uint32_t> BitmapPixels(HBITMAP bitmap) {
    // The first call only asks for the size, at 4 bytes a pixel; the second fills the buffer.
    const LONG bytes = GetBitmapBits(bitmap, 0, nullptr);
    std::vector<uint32_t> pixels(size_t(bytes) / 4);
    GetBitmapBits(bitmap, bytes, pixels.data());
    return pixels;
}
