// The meeting point of the window system and the graphics layer: a 32-bit pixel surface (the
// display's frame buffer) and device contexts that draw into part of it.
#pragma once

#include "platform/sys/windef.h"

#include <cstddef>
#include <cstdint>

// Pixels are 0x00RRGGBB in native byte order (the display format, 4 bytes per pixel), rows
// stride pixels apart. The surface does not own its pixels.
struct Surface {
    uint32_t* pixels;
    int width;
    int height;
    int stride;
};

// A device context that draws into surface with its logical (0, 0) at origin (surface pixels)
// and every pixel clipped to the union of the given rectangles (surface pixels), and to the
// surface itself. The window system makes one of these for BeginPaint.
HDC CreateSurfaceDC(const Surface* surface, POINT origin, const RECT* clipRects, size_t clipCount);

// Releases a context made by CreateSurfaceDC; the objects selected into it are not deleted.
void DeleteSurfaceDC(HDC dc);
