/*
 * Builds a dialog's window and controls from a template, for a modal run or a modeless one.
 * DoModal and Create both load the template and go through CreateFromTemplate, which makes the
 * frame window, then the controls, then calls OnInitDialog. In the modal case RunModalLoop gives
 * back the result passed to EndDialog, for example by OnOK or OnCancel.
 */
#include "platform/afx/cdialog.h"

#include "platform/afx/afx_dialog_template.h"
#include "platform/win/display.h"
#include "platform/win/input.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
    const DialogTemplate* pTemplate = AfxLoadDialogTemplate(m_nIDTemplate);
    if (pTemplate == nullptr)
        return -1;
    // The template is looked up before this test, so a missing one gives -1 on a headless display
    // too.
    if (DisplayGetKind() != DISPLAY_SDL) {
        std::fprintf(stderr, "dialog: %s\n",
                     pTemplate->caption != nullptr ? pTemplate->caption : "");
        return IDOK;
    }
    // Without a parent the active window becomes the owner. That may be null as well, and the
    // template's position is then used as it is.
    const HWND hWndOwner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : GetActiveWindow();
    if (!CreateFromTemplate(pTemplate, hWndOwner, true))
        return -1;
    const INT_PTR result = RunModalLoop(m_hWnd, hWndOwner);
    // The result is already held in a local, so the window can go before it is returned.
    DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    const DialogTemplate* pTemplate = AfxLoadDialogTemplate(nIDTemplate);
    if (pTemplate == nullptr)
        return FALSE;
    return CreateFromTemplate(pTemplate, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                              false);
}

BOOL CDialog::CreateFromTemplate(const DialogTemplate* pTemplate, HWND hWndOwner, bool bModal) {
    const SIZE baseUnits = AfxGetDialogBaseUnits(pTemplate);
    const RECT r =
        AfxMapDialogRect(baseUnits, pTemplate->x, pTemplate->y, pTemplate->cx, pTemplate->cy);
    // A top-level dialog is placed relative to its owner's client area, a child one in its
    // parent's client coordinates anyway.
    POINT origin{r.left, r.top};
    if (hWndOwner != nullptr && (pTemplate->style & WS_CHILD) == 0)
        ::ClientToScreen(hWndOwner, &origin);
    // RunModalLoop shows a modal dialog once it is complete.
    const DWORD style = bModal ? pTemplate->style & ~WS_VISIBLE : pTemplate->style;
    // Only the corner moves with the owner. A template mapped to left 15 and right 215, over a
    // client area starting at screen x 100, gives origin.x 115 and still a width of 200.
    if (!CreateEx(pTemplate->exStyle, WC_DIALOG, pTemplate->caption, style, origin.x, origin.y,
                  r.right - r.left, r.bottom - r.top, hWndOwner, nullptr))
        return FALSE;
    // The frame window already exists here, so a failure has to go through AbortCreate and not a
    // bare return.
    if (AfxCreateDialogControls(m_hWnd, pTemplate, baseUnits, AfxGetResourceHandle()) < 0) {
        AbortCreate();
        return FALSE;
    }
    OnInitDialog();
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
