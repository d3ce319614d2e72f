// CDataExchange: one pass of a dialog's data exchange, from the controls to the data
// (m_bSaveAndValidate) or back, as DoDataExchange receives it.
#pragma once

#include "platform/sys/types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};
