// Invalidation and painting: update regions, WM_ERASEBKGND and WM_PAINT, and device contexts
// that draw a window into its top-level window's frame buffer.
#pragma once

#include "platform/win/window.h"

struct PAINTSTRUCT {
    HDC hdc;
    // TRUE when the background still needs erasing (WM_ERASEBKGND answered 0).
    BOOL fErase;
    // The bounding rectangle of the update region, in client coordinates.
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Adds rect (null: the whole client area) to the window's update region, asking for erasing
// when erase is TRUE. Without WS_CLIPCHILDREN the overlapping parts of its visible children are
// invalidated as well, since the window paints under them. A hidden window (or one below a
// hidden window) keeps its update region but gets no WM_PAINT until it is shown. FALSE for a
// window that does not exist.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);

// Removes rect (null: everything) from the window's update region.
BOOL ValidateRect(HWND hwnd, const RECT* rect);

// The bounding rectangle of the update region into rect (when given); TRUE when it is not
// empty. The erase argument is accepted for the call's shape; nothing is erased.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);

// Starts painting: takes and validates the update region, erases it first (WM_ERASEBKGND with
// the paint context) when that was asked for, and returns a context clipped to the update
// region and to what of the window can be seen. Null for a window that does not exist.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);

// Ends painting and releases the context; the painted area is shown at the next idle moment.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Sends WM_PAINT to the window at once when its update region is not empty.
BOOL UpdateWindow(HWND hwnd);
