// Text output with the font, colours and background mode of a device context: UTF-8 text,
// anti-aliased glyphs blended over the background, the cell first filled in OPAQUE mode.
#pragma once

#include "platform/sys/windef.h"

// DrawTextA formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// Draws length bytes of text (-1: up to its NUL) in the rectangle: aligned across by DT_LEFT,
// DT_CENTER or DT_RIGHT, from the top edge, or with DT_SINGLELINE centred (DT_VCENTER) or at the
// bottom (DT_BOTTOM); without DT_SINGLELINE line breaks start new lines. Clipped to the rectangle
// unless DT_NOCLIP. DT_CALCRECT draws nothing and sets the rectangle's right and bottom to fit
// the text. Returns the text's height (with DT_VCENTER or DT_BOTTOM: from the rectangle's top to
// the text's bottom), 0 on failure.
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);

// Draws length bytes of text on one line with its cell's top-left corner at (x, y). FALSE for an
// unknown context or a font without a face.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);

// The width and height of length bytes of text on one line in the context's font. FALSE for an
// unknown context or a font without a face.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
