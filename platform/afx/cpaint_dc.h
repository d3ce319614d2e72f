// CPaintDC: the paint context of a window for the length of a WM_PAINT handler, from
// BeginPaint in the constructor to EndPaint in the destructor.
#pragma once

#include "platform/afx/cdc.h"
#include "platform/win/paint.h"

class CWnd;

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};
