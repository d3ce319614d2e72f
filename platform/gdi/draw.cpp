/*
 * Draws into device contexts by writing 32-bit pixels. Each entry point looks its handle up in the
 * object store, wraps the context in a Canvas for the length of the call and turns logical
 * coordinates into device ones. Shapes then go through Canvas::Fill and block copies through
 * ForEachVisible, while the single-pixel calls test the position themselves and index the row
 * directly. Pen and brush are read from the context at call time, so nothing is kept here between
 * calls.
 */
#include "platform/gdi/draw.h"

#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/object_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Saturates rather than wraps, so a far-off rectangle keeps its edges in order: left 2147483000
// with width 1000 ends at 2147483647, not at a negative number.
LONG Clamp32(int64_t v) {
    return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

RECT RectOfSize(int x, int y, int width, int height) {
    return RECT{x, y, Clamp32(int64_t{x} + width), Clamp32(int64_t{y} + height)};
}

// Lets Rectangle and Ellipse take their corners in either order: (30, 5, 10, 25) becomes (10, 5,
// 30, 25).
RECT Ordered(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

// A brush handle, or a system colour index + 1 in its place, as window classes pass them.
const BrushObject* FindBrush(HBRUSH brush) {
    // Small values are tested before the store lookup: 6 means system colour index 5. Zero is not
    // an index, so a null handle goes on to the lookup.
    const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= static_cast<uintptr_t>(COLOR_INFOBK) + 1)
        brush = GetSysColorBrush(static_cast<int>(value - 1));
    return ObjectStoreFindAs<BrushObject>(brush, GdiKind::Brush);
}

// Zero means no outline, for a missing pen as for PS_NULL. Callers must see a width above 0 before
// they read dc->pen.
int PenWidth(const PenObject* pen) {
    return pen == nullptr || pen->style == PS_NULL ? 0 : pen->width;
}

// True also proves the brush non-null, which the callers rely on when they read its colour.
bool Paints(const BrushObject* brush) {
    return brush != nullptr && brush->style != BS_NULL;
}

// The pixels [left, right) of row y (device rows) that lie inside the ellipse inscribed in box,
// tested at pixel centres.
bool EllipseSpan(const RECT& box, int y, int* left, int* right) {
    // An empty box is turned away here as well, because no row lies inside it; this keeps b from
    // being zero in the division below.
    if (y < box.top || y >= box.bottom)
        return false;
    const double a = (double(box.right) - box.left) / 2;
    const double b = (double(box.bottom) - box.top) / 2;
    const double cx = box.left + a;
    // The row centre's distance from the middle, scaled to -1..1. In a 10 x 10 box at the origin,
    // row 0 gives (0.5 - 5) / 5 = -0.9 and a half width of about 2.18, so the span is [3, 7).
    const double dy = (y + 0.5 - (box.top + b)) / b;
    if (dy * dy > 1)
        return false;
    const double half = a * std::sqrt(1 - dy * dy);
    const double l = std::ceil(cx - half - 0.5);
    const double r = std::floor(cx + half - 0.5) + 1;
    // Near the tip of a narrow ellipse a row may hold no pixel centre; it then counts as outside.
    if (l >= r)
        return false;
    *left = Clamp32(static_cast<int64_t>(l));
    *right = Clamp32(static_cast<int64_t>(r));
    return true;
}

} // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY,
            DWORD rop) {
    DeviceContext* destDc = ObjectStoreFindDc(dest);
    DeviceContext* sourceDc = ObjectStoreFindDc(source);
    if (destDc == nullptr || sourceDc == nullptr || rop != SRCCOPY)
        return FALSE;
    // A negative size does not mirror the picture; it copies nothing and still succeeds.
    if (width <= 0 || height <= 0)
        return TRUE;
    const Canvas to(*destDc);
    const Canvas from(*sourceDc);
    const RECT wanted = from.ToDevice(RectOfSize(srcX, srcY, width, height));
    RECT available;
    if (!Canvas::Intersect(wanted, from.Bounds(), &available))
        return TRUE;
    // What the source lacks is left out of the destination too, not filled.
    const RECT target = to.ToDevice(RectOfSize(x, y, width, height));
    // Source minus destination, in device pixels; 64 bits because two LONGs may lie further apart
    // than a LONG holds. With both origins at 0, x 100, srcX -5 and width 20, the source has [0,
    // 15), dx is -105 and the copy lands on [105, 120).
    const int64_t dx = int64_t{wanted.left} - target.left;
    const int64_t dy = int64_t{wanted.top} - target.top;
    const RECT placed{Clamp32(available.left - dx), Clamp32(available.top - dy),
                      Clamp32(available.right - dx), Clamp32(available.bottom - dy)};

    // A copy within one pixel buffer reads from a snapshot, so overlapping parts stay exact.
    const bool samePixels = to.Row(0) == from.Row(0);
    std::vector<uint32_t> snapshot;
    const int snapshotWidth = available.right - available.left;
    // The snapshot must be complete before the first write: the destination may be visited in
    // several parts, and an earlier part could overwrite what a later one reads. It also keeps
    // memcpy from being given overlapping ranges.
    if (samePixels) {
        snapshot.resize(size_t(snapshotWidth) * size_t(available.bottom - available.top));
        for (int row = available.top; row < available.bottom; ++row)
            std::memcpy(snapshot.data() + size_t(row - available.top) * snapshotWidth,
                        from.Row(row) + available.left, size_t(snapshotWidth) * 4);
    }
    to.ForEachVisible(placed, [&](const RECT& part) {
        const size_t bytes = size_t(part.right - part.left) * 4;
        for (int row = part.top; row < part.bottom; ++row) {
            const int64_t sx = part.left + dx;
            const int64_t sy = row + dy;
            // Snapshot rows are packed and start at the corner of available, hence the
            // subtractions; the live source is indexed by its own device coordinates.
            const uint32_t* src = samePixels ? snapshot.data() +
                                                   size_t(sy - available.top) * snapshotWidth +
                                                   size_t(sx - available.left)
                                             : from.Row(static_cast<int>(sy)) + sx;
            std::memcpy(to.Row(row) + part.left, src, bytes);
        }
    });
    return TRUE;
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    const BrushObject* found = FindBrush(brush);
    if (dc == nullptr || rect == nullptr || found == nullptr)
        return 0;
    if (Paints(found)) {
        const Canvas canvas(*dc);
        canvas.Fill(canvas.ToDevice(*rect), PixelFromColor(found->color));
    }
    return 1;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    if (dc == nullptr)
        return FALSE;
    const Canvas canvas(*dc);
    const RECT box = canvas.ToDevice(Ordered(left, top, right, bottom));
    const int pen = PenWidth(dc->pen);
    const RECT inner{Clamp32(int64_t{box.left} + pen), Clamp32(int64_t{box.top} + pen),
                     Clamp32(int64_t{box.right} - pen), Clamp32(int64_t{box.bottom} - pen)};
    if (Paints(dc->brush))
        canvas.Fill(inner, PixelFromColor(dc->brush->color));
    if (pen > 0) {
        const uint32_t ink = PixelFromColor(dc->pen->color);
        // These limits keep a thick pen inside the box. For a 10 x 10 box and pen 8, inner.top is
        // 8 and inner.bottom 2, so innerBottom is raised to 8: the top strip covers rows 0 to 7,
        // the bottom strip 8 and 9, and the sides are empty.
        const LONG innerTop = std::min(inner.top, box.bottom);
        const LONG innerBottom = std::max(inner.bottom, innerTop);
        canvas.Fill(RECT{box.left, box.top, box.right, innerTop}, ink);
        canvas.Fill(RECT{box.left, innerBottom, box.right, box.bottom}, ink);
        // The side strips leave the corners to the top and bottom strips. In a narrow box they may
        // overlap each other, which is harmless as both use the same ink.
        canvas.Fill(RECT{box.left, innerTop, std::min(inner.left, box.right), innerBottom}, ink);
        canvas.Fill(RECT{std::max(inner.right, box.left), innerTop, box.right, innerBottom}, ink);
    }
    return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    if (dc == nullptr)
        return FALSE;
    const Canvas canvas(*dc);
    const RECT box = canvas.ToDevice(Ordered(left, top, right, bottom));
    const int pen = PenWidth(dc->pen);
    const bool fills = Paints(dc->brush);
    // The zeros are placeholders for a missing pen or brush and are not drawn with, since the loop
    // tests pen and fills again.
    const uint32_t ink = pen > 0 ? PixelFromColor(dc->pen->color) : 0;
    const uint32_t paint = fills ? PixelFromColor(dc->brush->color) : 0;
    const double middle = (double(box.top) + box.bottom) / 2;
    // Only rows the canvas has are walked, so a huge ellipse costs no more than the height of the
    // drawing area.
    const int first = std::max(box.top, canvas.Bounds().top);
    const int last = std::min(box.bottom, canvas.Bounds().bottom);
    for (int y = first; y < last; ++y) {
        int l = 0;
        int r = 0;
        if (!EllipseSpan(box, y, &l, &r))
            continue;
        int outlineLeft = l;
        int outlineRight = r;
        if (pen > 0) {
            // The outline reaches inward to where the next rows outward begin, so that it stays
            // closed where the curve runs nearly level.
            const int outward = y + 0.5 < middle ? -1 : 1;
            bool edgeRow = false;
            // The outline is at least pen pixels wide on each side, as far as the row allows, and
            // the loop widens it. With pen 1 in the 10 x 10 box, row 1 spans [1, 9) and row 0 [3,
            // 7): the ink takes pixels 1, 2, 7 and 8, and the brush [3, 7).
            outlineLeft = std::min(r, l + pen);
            outlineRight = std::max(l, r - pen);
            for (int k = 1; k <= pen && !edgeRow; ++k) {
                int ol = 0;
                int orr = 0;
                // A row outward that misses the ellipse means that y lies within the pen's width
                // of the top or bottom, so the whole row is outline.
                if (!EllipseSpan(box, y + outward * k, &ol, &orr)) {
                    edgeRow = true;
                    break;
                }
                outlineLeft = std::max(outlineLeft, ol);
                outlineRight = std::min(outlineRight, orr);
            }
            if (edgeRow || outlineLeft >= outlineRight) {
                canvas.Fill(RECT{l, y, r, y + 1}, ink);
                continue;
            }
            canvas.Fill(RECT{l, y, outlineLeft, y + 1}, ink);
            canvas.Fill(RECT{outlineRight, y, r, y + 1}, ink);
        }
        // Without a pen the limits are still l and r, so the brush gets the full span.
        if (fills)
            canvas.Fill(RECT{outlineLeft, y, outlineRight, y + 1}, paint);
    }
    return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    if (dc == nullptr)
        return CLR_INVALID;
    const Canvas canvas(*dc);
    const int64_t dx = int64_t{x} + canvas.Origin().x;
    const int64_t dy = int64_t{y} + canvas.Origin().y;
    // The range is tested before the casts; a sum cut down to 32 bits could otherwise wrap round
    // to a visible pixel.
    if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX ||
        !canvas.Visible(static_cast<int>(dx), static_cast<int>(dy)))
        return CLR_INVALID;
    canvas.Row(static_cast<int>(dy))[dx] = PixelFromColor(color);
    // The top byte is dropped, so a successful call cannot return CLR_INVALID.
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC handle, int x, int y) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    if (dc == nullptr)
        return CLR_INVALID;
    const Canvas canvas(*dc);
    const int64_t dx = int64_t{x} + canvas.Origin().x;
    const int64_t dy = int64_t{y} + canvas.Origin().y;
    const RECT bounds = canvas.Bounds();
    // Comparing in 64 bits makes the casts below exact, and it is the only guard on the row access
    // for a memory context.
    if (dx < bounds.left || dx >= bounds.right || dy < bounds.top || dy >= bounds.bottom)
        return CLR_INVALID;
    // A surface context reads only where it may draw; a memory context reads its whole bitmap.
    if (!dc->memory && !canvas.Visible(static_cast<int>(dx), static_cast<int>(dy)))
        return CLR_INVALID;
    return ColorFromPixel(canvas.Row(static_cast<int>(dy))[dx]);
}
