/*
 * Wraps solid brush creation and keeps one map of temporary brush wrappers for each thread.
 */
#include "platform/afx/cbrush.h"

#include "platform/afx/ctemp_handle_map.h"
#include "platform/gdi/gdi_object.h"

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

namespace {

CTempHandleMap<CBrush, HBRUSH>& TempBrushes() {
    thread_local CTempHandleMap<CBrush, HBRUSH> map;
    return map;
}

} // namespace

CBrush::CBrush(COLORREF crColor) {
    CreateSolidBrush(crColor);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    // Refusing here, before the system call, avoids making a second brush that this object could
    // not hold.
    if (m_hObject != nullptr)
        return FALSE;
    return Attach(::CreateSolidBrush(crColor));
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) {
    return TempBrushes().FromHandle(hBrush);
}

void CBrush::DeleteTempMap() {
    TempBrushes().DeleteTemp();
}
