/*
 * Builds the picture of a top-level window from its own frame and the frames of the overlays whose
 * display root it is. Overlays stay in separate surfaces and are painted over a copy, so hiding
 * one needs no repaint of the window below. CollectOverlayChanges carries their damage into the
 * top-level window's unshown region, and ComposeArea then produces the pixels for an area.
 */
#include "platform/win/frame_composer.h"

#include "platform/win/rect.h"
#include "platform/win/window_system.h"
#include "platform/win/window_tree.h"

#include <cstring>

namespace {

// The overlay's rectangle in the top-level window's frame pixels.
RECT InFrame(const WindowRecord* overlay, const WindowRecord* top) {
    RECT r = overlay->rect;
    OffsetRect(&r, -top->rect.left, -top->rect.top);
    return r;
}

// Strides count pixels, not bytes, and may exceed width; the pixels between rows in the target are
// left untouched.
void CopyRows(const Surface& from, int fromX, int fromY, uint32_t* to, int toStride, int width,
              int height) {
    for (int row = 0; row < height; ++row) {
        std::memcpy(to + static_cast<size_t>(row) * toStride,
                    from.pixels + static_cast<size_t>(fromY + row) * from.stride + fromX,
                    static_cast<size_t>(width) * sizeof(uint32_t));
    }
}

} // namespace

std::vector<WindowRecord*> OverlaysOf(WindowRecord* top) {
    std::vector<WindowRecord*> overlays;
    for (WindowRecord* w : Ws().topLevels) {
        // An overlay without a frame has no pixels to copy, and the callers dereference the frame
        // without asking again.
        if (w->overlay && w->Visible() && !w->destroying && w->frame && DisplayRoot(w) == top)
            overlays.push_back(w);
    }
    return overlays;
}

void ComposeArea(WindowRecord* top, const RECT& area, uint32_t* out, int outStride) {
    const Surface& frame = top->frame->surface;
    CopyRows(frame, area.left, area.top, out, outStride, area.right - area.left,
             area.bottom - area.top);
    for (WindowRecord* overlay : OverlaysOf(top)) {
        const RECT where = InFrame(overlay, top);
        RECT part;
        if (!IntersectRect(&part, &where, &area))
            continue;
        const Surface& tip = overlay->frame->surface;
        // With the overlay's left edge at 80 and the area starting at 100, copying starts at its
        // column 20. The surface limits the width as well as the rectangle, because the two sizes
        // can differ: a surface 50 wide gives at most 30 columns.
        const int fromX = part.left - where.left;
        const int fromY = part.top - where.top;
        const int width = std::min<int>(part.right - part.left, tip.width - fromX);
        const int height = std::min<int>(part.bottom - part.top, tip.height - fromY);
        if (width <= 0 || height <= 0)
            continue;
        CopyRows(tip, fromX, fromY,
                 out + static_cast<size_t>(part.top - area.top) * outStride +
                     (part.left - area.left),
                 outStride, width, height);
    }
}

void CollectOverlayChanges(WindowRecord* top) {
    for (WindowRecord* overlay : OverlaysOf(top)) {
        // Copied before it is cleared, then shifted from the overlay's own pixels to those of the
        // top-level frame.
        Region changed = overlay->frame->unshown;
        overlay->frame->unshown.Clear();
        const RECT where = InFrame(overlay, top);
        changed.Offset(where.left, where.top);
        top->frame->unshown.Add(changed);
    }
}
