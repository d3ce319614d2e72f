// CFormView: a view laid out by a dialog template of the current module. The window takes the
// rectangle it is created with (the template's size is replaced) and the template's controls.
#pragma once

#include "platform/afx/cview.h"

class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    // Nonzero when the view window and the template's controls were made. Without the template
    // nothing is made; on any failure the object stays with the caller, who deletes it.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

protected:
    explicit CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

    UINT m_nIDTemplate;
};
