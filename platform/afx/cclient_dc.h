// CClientDC: a context for the whole client area of a window, from GetDC in the constructor to
// ReleaseDC in the destructor.
#pragma once

#include "platform/afx/cdc.h"

class CWnd;

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
