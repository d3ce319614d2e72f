// Device contexts: memory contexts that draw into a selected bitmap, the objects and colours
// selected into a context, and what a context tells about its device. Contexts over the
// display's frame buffer are made through surface.h.
#pragma once

#include "platform/sys/windef.h"

#include <cstddef>

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// GetDeviceCaps indexes.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// A memory context in the display's format, holding the stock 1 x 1 bitmap, the black pen, the
// white brush and the system font; the given context (may be null) only names the format. Null
// when it cannot be made.
HDC CreateCompatibleDC(HDC dc);

// Deletes a memory context; the objects selected into it stay. FALSE for any other handle.
BOOL DeleteDC(HDC dc);

// Selects a bitmap (memory contexts only), brush, pen or font and returns the one it replaces.
// Null when the handle is not a live object, or for a bitmap that another context holds.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

// The object of that kind (OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP) selected now, or null.
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);

// The previous colour, or CLR_INVALID for a handle that is not a device context.
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);

// The current colour, or CLR_INVALID for a handle that is not a device context.
COLORREF GetBkColor(HDC dc);
COLORREF GetTextColor(HDC dc);

// The previous mode (OPAQUE or TRANSPARENT); 0 for another mode or an unknown handle.
int SetBkMode(HDC dc, int mode);

// The current mode, or 0 for an unknown handle.
int GetBkMode(HDC dc);

// BITSPIXEL 32, PLANES 1, LOGPIXELSX and LOGPIXELSY 96, HORZRES and VERTRES the size of what
// the context draws into; 0 for another index or an unknown handle.
int GetDeviceCaps(HDC dc, int index);
