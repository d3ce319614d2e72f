/*
 * Creates a view window through CView and then fills it with the controls of a dialog template.
 * The template is loaded first, so a missing one fails before there is a window to undo.
 */
#include "platform/afx/cform_view.h"

#include "platform/afx/afx_dialog_template.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

BOOL CFormView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    const DialogTemplate* pTemplate = AfxLoadDialogTemplate(m_nIDTemplate);
    if (pTemplate == nullptr)
        return FALSE;
    const HINSTANCE hInstance = AfxGetResourceHandle();
    const SIZE baseUnits = AfxGetDialogBaseUnits(pTemplate);
    if (!CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    // By now the window exists, so a failure here has to undo it with AbortCreate.
    if (AfxCreateDialogControls(m_hWnd, pTemplate, baseUnits, hInstance) < 0) {
        AbortCreate();
        return FALSE;
    }
    return TRUE;
}
