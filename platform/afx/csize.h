// CSize: a SIZE with the framework's arithmetic.
#pragma once

#include "platform/sys/windef.h"

// Gives a SIZE constructors, comparison and by-value arithmetic without adding a field;
// differences are not clamped, so (2, 3) - (5, 1) is (-3, 2).
class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    CSize(SIZE initSize) : SIZE(initSize) {}

    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
};
