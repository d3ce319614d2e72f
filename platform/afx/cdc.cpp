/*
 * Holds a device context handle and forwards drawing calls to GDI with it. Handles enter through
 * Attach and leave through Detach, which keeps an object to one context at a time. FromHandle
 * instead takes wrappers from a map private to the thread, which DeleteTempMap clears.
 */
#include "platform/afx/cdc.h"

#include "platform/afx/cbrush.h"
#include "platform/afx/ctemp_handle_map.h"
#include "platform/gdi/gdi.h"

#include <cassert>

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

CTempHandleMap<CDC, HDC>& TempDCs() {
    thread_local CTempHandleMap<CDC, HDC> map;
    return map;
}

} // namespace

CDC::~CDC() {
    // Deletes whatever is still attached, so a context that must be released in another way has to
    // be detached before this runs.
    if (m_hDC != nullptr)
        ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hDC) {
    return TempDCs().FromHandle(hDC);
}

void CDC::DeleteTempMap() {
    TempDCs().DeleteTemp();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    if (m_hDC != nullptr)
        return FALSE;
    // A null pDC asks for a memory context compatible with the screen. If creation fails, Attach
    // receives null and returns FALSE.
    return Attach(::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr)
        return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC hDC) {
    assert(m_hDC == nullptr);
    // Repeats the assert's condition because assert disappears when NDEBUG is defined; the context
    // already held then stays in place.
    if (hDC == nullptr || m_hDC != nullptr)
        return FALSE;
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach() {
    const HDC hDC = m_hDC;
    m_hDC = nullptr;
    return hDC;
}

HGDIOBJ CDC::SelectObject(CGdiObject* pObject) {
    // Null here means that nothing was selected; otherwise the result is the previous object,
    // which the caller needs to restore it later.
    if (pObject == nullptr || pObject->m_hObject == nullptr)
        return nullptr;
    return ::SelectObject(m_hDC, pObject->m_hObject);
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
    return ::SelectObject(m_hDC, hObject);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
    // A null source is passed on for raster operations that read no source, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc,
                    ySrc, dwRop);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    if (pBrush != nullptr)
        ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    const HBRUSH brush = ::CreateSolidBrush(clr);
    if (brush == nullptr)
        return;
    ::FillRect(m_hDC, lpRect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    // Turns a size into edges: x = 10 and cx = 5 give right = 15, which FillRect leaves out, so
    // columns 10 to 14 are painted.
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
    return ::Ellipse(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Ellipse(LPCRECT lpRect) {
    return ::Ellipse(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

COLORREF CDC::SetBkColor(COLORREF crColor) {
    return ::SetBkColor(m_hDC, crColor);
}

COLORREF CDC::SetTextColor(COLORREF crColor) {
    return ::SetTextColor(m_hDC, crColor);
}

int CDC::SetBkMode(int nBkMode) {
    return ::SetBkMode(m_hDC, nBkMode);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    // Passing the length spares DrawTextA from searching for the terminating null.
    return ::DrawTextA(m_hDC, str, str.GetLength(), lpRect, nFormat);
}

int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}
