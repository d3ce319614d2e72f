// Where a device context's drawing lands: its pixels, its logical origin and the rectangles it
// may draw in, all in device pixels. Every drawing call goes through one of these, so the
// origin and the clip are applied in one place.
#pragma once

#include "platform/gdi/object_store.h"

#include <cstddef>
#include <cstdint>

class Canvas {
public:
    explicit Canvas(const DeviceContext& dc);

    // The device pixels a logical rectangle covers.
    RECT ToDevice(const RECT& logical) const;
    POINT Origin() const { return m_origin; }

    // The whole pixel area, which reads may use even where drawing is clipped away.
    RECT Bounds() const { return RECT{0, 0, m_width, m_height}; }
    uint32_t* Row(int y) const { return m_pixels + static_cast<ptrdiff_t>(y) * m_stride; }

    // Whether drawing may change the device pixel (x, y).
    bool Visible(int x, int y) const;

    // Calls draw(part) for every part of the device rectangle that drawing may change; the parts
    // do not overlap, so blending never touches a pixel twice.
    template <class F>
    void ForEachVisible(const RECT& device, F&& draw) const {
        for (size_t i = 0; i < m_clipCount; ++i) {
            RECT part;
            if (Intersect(device, m_clips[i], &part))
                draw(part);
        }
    }

    // Fills a device rectangle with a pixel value, clipped.
    void Fill(const RECT& device, uint32_t pixel) const;

    static bool Intersect(const RECT& a, const RECT& b, RECT* out);

private:
    uint32_t* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    POINT m_origin{};
    const RECT* m_clips = nullptr;
    size_t m_clipCount = 0;
    RECT m_whole{};
};

// The display's pixel value of a colour, and back.
inline uint32_t PixelFromColor(COLORREF color) {
    return (static_cast<uint32_t>(GetRValue(color)) << 16) |
           (static_cast<uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

inline COLORREF ColorFromPixel(uint32_t pixel) {
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
               static_cast<BYTE>(pixel));
}
