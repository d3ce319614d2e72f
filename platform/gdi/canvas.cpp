/*
 * Works out where drawing through a device context lands and applies its origin and clip. A memory
 * context draws into its selected bitmap, a surface context into the caller's pixels. The canvas
 * borrows the pixels and clip list, so the context and its bitmap must stay in place while it is
 * used.
 */
#include "platform/gdi/canvas.h"

#include <algorithm>
#include <cstdint>

Canvas::Canvas(const DeviceContext& dc) {
    if (dc.memory) {
        BitmapObject* bitmap = dc.bitmap;
        m_pixels = bitmap->pixels.data();
        m_width = bitmap->width;
        m_height = bitmap->height;
        m_stride = bitmap->width;
        m_whole = RECT{0, 0, m_width, m_height};
        // The stock bitmap is shared by every context on every thread: it can be read, but
        // drawing into it goes nowhere.
        if (bitmap != StockBitmap()) {
            // Points into this same object, so the clip is valid only while this Canvas exists.
            m_clips = &m_whole;
            m_clipCount = 1;
        }
    } else {
        m_pixels = dc.surface.pixels;
        m_width = dc.surface.width;
        m_height = dc.surface.height;
        m_stride = dc.surface.stride;
        m_origin = dc.origin;
        m_clips = dc.clip.data();
        m_clipCount = dc.clip.size();
    }
}

namespace {

// Shifting by the origin saturates, so that a caller's "everything" rectangle stays everything.
LONG Shift(LONG value, LONG by) {
    // With an origin of 10, a right edge of INT32_MAX stays there instead of wrapping to a
    // negative value.
    const int64_t sum = int64_t{value} + by;
    return static_cast<LONG>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

} // namespace

RECT Canvas::ToDevice(const RECT& logical) const {
    return RECT{Shift(logical.left, m_origin.x), Shift(logical.top, m_origin.y),
                Shift(logical.right, m_origin.x), Shift(logical.bottom, m_origin.y)};
}

// Right and bottom edges are outside: a clip from 0 to 10 includes 9 but not 10.
bool Canvas::Visible(int x, int y) const {
    for (size_t i = 0; i < m_clipCount; ++i) {
        const RECT& r = m_clips[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    }
    return false;
}

void Canvas::Fill(const RECT& device, uint32_t pixel) const {
    ForEachVisible(device, [&](const RECT& part) {
        for (int y = part.top; y < part.bottom; ++y)
            std::fill(Row(y) + part.left, Row(y) + part.right, pixel);
    });
}

// Rectangles that merely touch do not intersect. On false, out has still been written and may be
// inverted.
bool Canvas::Intersect(const RECT& a, const RECT& b, RECT* out) {
    out->left = std::max(a.left, b.left);
    out->top = std::max(a.top, b.top);
    out->right = std::min(a.right, b.right);
    out->bottom = std::min(a.bottom, b.bottom);
    return out->left < out->right && out->top < out->bottom;
}
