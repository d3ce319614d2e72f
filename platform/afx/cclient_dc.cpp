/*
 * Borrows a window's context with GetDC and gives it back on destruction.
 */
#include "platform/afx/cclient_dc.h"

#include "platform/afx/cwnd.h"
#include "platform/win/paint.h"

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() {
    // Detach empties m_hDC, so ~CDC, which runs next, does not call DeleteDC on a borrowed
    // context.
    if (m_hDC != nullptr)
        ::ReleaseDC(m_hWnd, Detach());
}
