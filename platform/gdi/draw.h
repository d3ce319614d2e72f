// Drawing into a device context: block transfers, fills, rectangles, ellipses and single
// pixels. Every call works in the context's logical pixels and is clipped to what it draws into.
#pragma once

#include "platform/sys/windef.h"

// Raster operations. Only SRCCOPY is used: a block transfer copies pixels exactly.
constexpr DWORD SRCCOPY = 0x00CC0020;

// Copies width x height pixels from (srcX, srcY) of source to (x, y) of dest, clipped to the
// source's pixels and the destination's clip. TRUE when done (nothing to copy included); FALSE
// for an unknown context or a raster operation other than SRCCOPY.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY,
            DWORD rop);

// Fills the rectangle (right and bottom exclusive) with the brush, which may also be a system
// colour index + 1 as the platform allows; a null-style brush fills nothing. Nonzero on success.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// Draws the rectangle's outline (right and bottom exclusive) with the current pen and fills its
// inside with the current brush. FALSE for an unknown context.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

// Draws the ellipse inscribed in the rectangle (right and bottom exclusive): its outline with the
// current pen, its inside with the current brush. FALSE for an unknown context.
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);

// Sets one pixel and returns the colour set; CLR_INVALID when the pixel is clipped away
// or the context is unknown.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// The colour of one pixel; CLR_INVALID outside what the context may draw or for an unknown one.
COLORREF GetPixel(HDC dc, int x, int y);
