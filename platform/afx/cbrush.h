// CBrush: a brush owned by the object, or a temporary wrapper over one it does not own.
#pragma once

#include "platform/afx/cgdi_object.h"

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // A solid brush of that colour; the object stays empty when it cannot be made.
    explicit CBrush(COLORREF crColor);

    // Nonzero when the brush was made; the object must hold no brush yet.
    BOOL CreateSolidBrush(COLORREF crColor);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    // A wrapper that does not own the brush (a stock or system brush), valid until the thread
    // leaves its outermost window procedure; null for a null handle.
    static CBrush* FromHandle(HBRUSH hBrush);
    static void DeleteTempMap();
};
