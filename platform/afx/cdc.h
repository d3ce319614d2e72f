// CDC: a device context and the drawing the framework's classes do through it. A CDC made with
// CreateCompatibleDC owns its memory context; one from FromHandle only wraps a context.
#pragma once

#include "platform/afx/cobject.h"
#include "platform/afx/cstring.h"
#include "platform/sys/windef.h"

class CBrush;
class CGdiObject;

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    // Deletes a context the object still holds.
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;

    // A wrapper that does not own the context, valid until the thread leaves its outermost
    // window procedure; null for a null handle.
    static CDC* FromHandle(HDC hDC);
    static void DeleteTempMap();

    // Nonzero when a memory context in the format of pDC (may be null) was made; the object
    // must hold no context yet.
    BOOL CreateCompatibleDC(CDC* pDC);
    // Nonzero when the memory context was deleted.
    BOOL DeleteDC();
    // Nonzero when hDC (not null) is now held; the object must hold none yet.
    BOOL Attach(HDC hDC);
    // The context, no longer held; null when there was none.
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    // The object it replaces, or null when it could not be selected (also for an object
    // holding no handle).
    HGDIOBJ SelectObject(CGdiObject* pObject);
    HGDIOBJ SelectObject(HGDIOBJ hObject);

    // Nonzero when done, as BitBlt.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    // Fills with a solid colour; the background colour is left as it is.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect);

    // The previous colour, or CLR_INVALID.
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF SetTextColor(COLORREF crColor);
    // The previous mode, or 0.
    int SetBkMode(int nBkMode);

    // The height of the text drawn, 0 on failure, as DrawTextA. nCount -1: up to the NUL.
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
};
