/*
 * Keeps each window's update region and turns it into clipped drawing contexts. Invalidating and
 * validating grow and shrink the region; BeginPaint takes all of it, leaves it empty and returns a
 * context limited to it, which EndPaint deletes. Window records are read and changed under the
 * window system's mutex, while WM_ERASEBKGND and WM_PAINT are sent after that lock's scope has
 * closed.
 */
#include "platform/win/paint.h"

#include "platform/gdi/surface.h"
#include "platform/win/invalidation.h"
#include "platform/win/messages.h"
#include "platform/win/rect.h"
#include "platform/win/window_system.h"
#include "platform/win/window_tree.h"

namespace {

// A context over the window's frame clipped to clip (client coordinates); the area it may draw
// is marked to be shown. Lock held.
HDC MakeContext(WindowRecord* w, Region clip) {
    FrameBuffer* frame = EnsureFrame(w);
    const POINT origin = FrameOrigin(w);
    // The frame belongs to the top-level window, so client coordinates are shifted first: with an
    // origin of (10, 20), {0, 0, 5, 5} becomes {10, 20, 15, 25}.
    clip.Offset(origin.x, origin.y);
    frame->unshown.Add(clip);
    const auto& rects = clip.Rects();
    return CreateSurfaceDC(&frame->surface, origin, rects.data(), rects.size());
}

} // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr)
        return FALSE;
    const RECT whole{0, 0, w->Width(), w->Height()};
    InvalidateArea(w, Region(rect != nullptr ? *rect : whole), erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr)
        return FALSE;
    if (rect == nullptr)
        w->update.Clear();
    else
        w->update.Subtract(*rect);
    // One flag covers the whole region, so validating a part keeps the erase request until nothing
    // is left to paint.
    if (w->update.Empty())
        w->erase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr)
        return FALSE;
    const RECT bounds = w->update.Bounds();
    if (rect != nullptr)
        *rect = bounds;
    return !IsRectEmpty(&bounds);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    if (paint == nullptr)
        return nullptr;
    *paint = PAINTSTRUCT{};
    bool erase = false;
    {
        WsLock lock(Ws().mutex);
        WindowRecord* w = Lookup(hwnd);
        if (w == nullptr)
            return nullptr;
        // The frame first: a frame made now invalidates the whole window, which this paint then
        // takes in full.
        EnsureFrame(w);
        Region clip = VisibleRegion(w);
        clip.Intersect(w->update);
        // Taken from the update region, not from clip, so rcPaint may also span parts that other
        // windows cover.
        const RECT bounds = w->update.Bounds();
        const RECT client{0, 0, w->Width(), w->Height()};
        IntersectRect(&paint->rcPaint, &bounds, &client);
        erase = w->erase;
        // Emptied before WM_ERASEBKGND goes out, so whatever the handler invalidates stays for the
        // next paint.
        w->update.Clear();
        w->erase = false;
        paint->hdc = MakeContext(w, clip);
    }
    if (erase && paint->hdc != nullptr)
        paint->fErase =
            SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    // A BeginPaint that found no window leaves hdc null, and there is nothing to release.
    if (paint != nullptr && paint->hdc != nullptr)
        DeleteSurfaceDC(paint->hdc);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    {
        WsLock lock(Ws().mutex);
        WindowRecord* w = Lookup(hwnd);
        if (w == nullptr)
            return FALSE;
        // Counts as success although nothing is sent; the update region of a hidden window is
        // kept.
        if (w->update.Empty() || !Showing(w))
            return TRUE;
    }
    SendMessageA(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}
