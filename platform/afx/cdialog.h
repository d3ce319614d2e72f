// CDialog: a dialog window built from a template of the current module, run modally by DoModal
// or made modeless by Create. OK and Cancel reach OnOK and OnCancel through WM_COMMAND.
#pragma once

#include "platform/afx/cwnd.h"
#include "platform/gdi/resource.h"
#include "platform/win/dialog.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // The result given to EndDialog (IDOK, IDCANCEL, ...); -1 when the template is missing or
    // the dialog could not be made. On the headless display nobody can answer a dialog: it
    // writes "dialog: CAPTION" to standard error and gives IDOK at once, as a headless message
    // box does, without making any window.
    virtual INT_PTR DoModal();

    // Nonzero when the modeless dialog and its controls were made; it shows when its template
    // has WS_VISIBLE. The caller destroys it.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Ends the modal loop with nResult.
    void EndDialog(int nResult);

    // Called once the dialog's controls exist, before it is shown; the result is not used.
    virtual BOOL OnInitDialog();

protected:
    // EndDialog(IDOK) and EndDialog(IDCANCEL).
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(const DialogTemplate* pTemplate, HWND hWndOwner, bool bModal);
};
