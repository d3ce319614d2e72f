// CRect: a RECT (right and bottom exclusive) with the framework's helpers.
#pragma once

#include "platform/afx/cpoint.h"
#include "platform/afx/csize.h"

// Adds constructors, measures, tests and in-place moves to a RECT without adding a field, so it
// can be passed where a RECT or a pointer to one is wanted. Nothing here reorders the edges: a
// rectangle whose right edge lies left of its left edge keeps a negative Width, counts as empty
// and contains no point.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& srcRect) : RECT(srcRect) {}
    CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the fraction toward zero: edges 10 and 15 give 12, edges -3 and 0
    // give -1.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // TRUE when the rectangle holds no pixel.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // Narrower than IsRectEmpty: {5, 5, 5, 5} is empty but not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // TRUE when the point lies inside; the right and bottom edges are outside.
    BOOL PtInRect(POINT point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    void OffsetRect(int x, int y) {
        left += x;
        right += x;
        top += y;
        bottom += y;
    }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    // Both opposite edges move, so the width grows by twice x: left 10 and right 20 with x 3
    // become 7 and 23, a width of 16.
    void InflateRect(int x, int y) {
        left -= x;
        right += x;
        top -= y;
        bottom += y;
    }
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }

    bool operator==(const RECT& rect) const {
        return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom;
    }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }

    // Points at this object itself, so a function that writes through the pointer changes this
    // rectangle.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
