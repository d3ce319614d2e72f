// The rectangle and point helpers of the window system, with the platform's semantics: right
// and bottom are exclusive, and a rectangle with no area is empty.
#pragma once

#include "platform/sys/windef.h"

// TRUE when the rectangle has no area (right <= left or bottom <= top).
BOOL IsRectEmpty(const RECT* rect);

// TRUE when pt lies inside rect (left and top inclusive, right and bottom exclusive).
BOOL PtInRect(const RECT* rect, POINT pt);

// The overlap of a and b into out; TRUE when it is not empty (out is then all zero if it is).
BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b);

// The smallest rectangle holding a and b into out (an empty one contributes nothing); TRUE
// when the result is not empty.
BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b);

// Moves rect by (dx, dy); FALSE for a null rectangle.
BOOL OffsetRect(LPRECT rect, int dx, int dy);

// TRUE when the four edges are equal.
BOOL EqualRect(const RECT* a, const RECT* b);
