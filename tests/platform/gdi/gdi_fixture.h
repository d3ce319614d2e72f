// Small fixtures for the graphics tests: a memory context with a bitmap of its own, a frame
// buffer with a surface context, BMP files written byte by byte, and a module that carries them.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/gdi/resource.h"

#include <cstdint>
#include <functional>
#include <vector>

// A memory context holding a width x height bitmap filled with one pixel value (0x00RRGGBB).
class MemoryDc {
public:
    MemoryDc(int width, int height, uint32_t fill);
    ~MemoryDc();
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    std::vector<uint32_t> Pixels() const;
    uint32_t At(int x, int y) const;

    const int width;
    const int height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;

private:
    HGDIOBJ m_previous = nullptr;
};

// A frame buffer whose rows are wider than the surface, so that a write past a row's end shows.
struct FrameBuffer {
    FrameBuffer(int width, int height, uint32_t fill);
    Surface surface{};
    std::vector<uint32_t> storage;
    static constexpr int kSlack = 3;
    static constexpr uint32_t kSentinel = 0x00ABCDEF;

    uint32_t At(int x, int y) const { return storage[size_t(y) * surface.stride + x]; }
    bool SlackUntouched() const;
};

// A BMP file of the given depth. For depths up to 8 value(x, y) is the palette index, else the
// 0x00RRGGBB colour. Bottom-up unless topDown.
std::vector<uint8_t> MakeBmp(int width, int height, int bitsPerPixel,
                             const std::vector<uint32_t>& palette,
                             const std::function<uint32_t(int, int)>& value, bool topDown = false);

// Bitmap resources of a module made for the tests.
constexpr WORD kBmp24 = 301;        // 7 x 3, 24 bits, every pixel its own colour (Colour24)
constexpr WORD kBmpQuadrants = 302; // 2 x 2, 24 bits: red, green / blue, white
constexpr WORD kBmpBroken = 303;    // a BMP file cut short
uint32_t Colour24(int x, int y);
HINSTANCE TestModule();

// Bytes of pixels as GetBitmapBits gives them.
std::vector<uint32_t> BitmapPixels(HBITMAP bitmap);
