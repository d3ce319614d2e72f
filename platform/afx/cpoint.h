// CPoint: a POINT with the framework's arithmetic.
#pragma once

#include "platform/sys/windef.h"

// Adds constructors, in-place shifts and by-value arithmetic to a POINT without adding a field or
// a virtual method, so it converts freely to and from the plain structure.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
    CPoint(POINT initPt) : POINT(initPt) {}

    void Offset(int xOffset, int yOffset) {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) { Offset(point.x, point.y); }

    bool operator==(POINT point) const { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const { return !(*this == point); }
    CPoint& operator+=(POINT point) {
        Offset(point);
        return *this;
    }
    // Subtracts by offsetting with the negated coordinates: (5, 7) -= (2, 3) calls Offset(-2, -3)
    // and leaves (3, 4).
    CPoint& operator-=(POINT point) {
        Offset(-point.x, -point.y);
        return *this;
    }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    CPoint operator-(POINT point) const { return CPoint(x - point.x, y - point.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};
