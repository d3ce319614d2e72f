// Bitmaps: device-dependent ones in the display's format (32 bits per pixel, one plane, rows of
// width x 4 bytes without padding, each pixel 0x00RRGGBB) and device-independent sections, made
// from bits, from nothing, or from a module's BMP resource.
#pragma once

#include "platform/sys/windef.h"

#include <cstdint>

struct BITMAP {
    LONG bmType; // always 0
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits; // a section's pixels, top row first; null for a device-dependent bitmap
};

// LoadImageA types and flags.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// The resource name for a numeric identifier, and the test for one.
#ifndef MAKEINTRESOURCEA
#define MAKEINTRESOURCEA(id)                                                                       \
    (reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<WORD>(id))))
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(name) ((reinterpret_cast<uintptr_t>(name) >> 16) == 0)
#endif

// A bitmap of width x height pixels from bits laid out as GetBitmapBits gives them (zeros when
// bits is null). Null unless planes is 1 and bitsPerPixel is 32, or for an unusable size.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

// A black bitmap in the display's format; the device context only names the format, so it may be
// null. Null for an unusable size.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// Copies up to bufferSize bytes of the bitmap's rows into bits and returns the bytes copied; with
// null bits the bytes the whole bitmap takes; 0 for a handle that is not a bitmap.
LONG GetBitmapBits(HBITMAP bitmap, LONG bufferSize, LPVOID bits);

// Decodes the module's bitmap resource MAKEINTRESOURCEA(id) into a device-dependent bitmap.
// Null when the module has no such resource or its BMP file cannot be read.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);

// Loads the module's bitmap resource as an IMAGE_BITMAP of width x height pixels, scaled when
// that differs from the file (0 takes the file's width or height); a section with
// LR_CREATEDIBSECTION, else device-dependent. Returns the HBITMAP as an untyped handle (cast it,
// as with the platform's HANDLE), or null for another type or a missing or unreadable resource.
void* LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);
