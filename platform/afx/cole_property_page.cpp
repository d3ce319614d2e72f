/*
 * Presents a dialog as a COM property page. The container reads title and size through
 * GetPageInfo, then Activate creates the dialog window on demand and Deactivate destroys it, while
 * the page object lives on until its last reference goes. UpdateData moves values between members
 * and controls: outwards when the dialog opens, back on Apply.
 */
#include "platform/afx/cole_property_page.h"

#include "platform/afx/afx_dialog_template.h"
#include "platform/afx/afx_dll_server.h"

IMPLEMENT_DYNAMIC(COlePropertyPage, CDialog)

BEGIN_INTERFACE_MAP(COlePropertyPage, CDialog)
INTERFACE_PART(COlePropertyPage, IID_IPropertyPage, PropertyPage)
END_INTERFACE_MAP()

COlePropertyPage::COlePropertyPage(UINT idDlg, UINT idCaption)
    : CDialog(idDlg), m_idCaption(idCaption), m_pOwnerState(m_pModuleState) {
    // Holds the module for as long as the page lives. The destructor unlocks through the same
    // stored state, so the two calls stay paired.
    AfxOleLockApp(m_pOwnerState);
}

COlePropertyPage::~COlePropertyPage() {
    AfxOleUnlockApp(m_pOwnerState);
}

void COlePropertyPage::OnFinalRelease() {
    AFX_MANAGE_STATE(m_pOwnerState);
    // The count is zero here. Raising it to 1 keeps an AddRef and Release pair during
    // DestroyWindow from reaching zero again and deleting the page twice.
    m_dwRef = 1;
    if (m_hWnd != nullptr)
        DestroyWindow();
    delete this;
}

BOOL COlePropertyPage::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange exchange(this, bSaveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

void COlePropertyPage::DoDataExchange(CDataExchange*) {}

BOOL COlePropertyPage::OnInitDialog() {
    CDialog::OnInitDialog();
    // FALSE copies from the members to the controls, so it has to follow the base call, once the
    // dialog is set up.
    UpdateData(FALSE);
    return TRUE;
}

HRESULT COlePropertyPage::XPropertyPage::GetPageInfo(PROPPAGEINFO* pPageInfo) {
    METHOD_PROLOGUE_EX(COlePropertyPage, PropertyPage)
    if (pPageInfo == nullptr)
        return E_POINTER;
    CString title;
    title.LoadString(pThis->m_idCaption);
    SIZE size{0, 0};
    // A template that isn't found leaves the size at 0 by 0 and does not fail the call.
    if (const DialogTemplate* pTemplate = AfxLoadDialogTemplate(pThis->m_nIDTemplate)) {
        const RECT r =
            AfxMapDialogRect(AfxGetDialogBaseUnits(pTemplate), 0, 0, pTemplate->cx, pTemplate->cy);
        size = SIZE{r.right - r.left, r.bottom - r.top};
    }
    // The title is allocated before any field is written, so running out of memory leaves the
    // caller's structure untouched.
    BSTR text = BstrFromUtf8(title.str());
    if (text == nullptr)
        return E_OUTOFMEMORY;
    pPageInfo->cb = sizeof(PROPPAGEINFO);
    pPageInfo->pszTitle = text;
    pPageInfo->size = size;
    return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Activate(HWND hWndParent, LPCRECT pRect, BOOL) {
    METHOD_PROLOGUE_EX(COlePropertyPage, PropertyPage)
    CWnd* parent = CWnd::FromHandlePermanent(hWndParent);
    if (parent == nullptr || pRect == nullptr)
        return E_INVALIDARG;
    // A page that already has its window keeps it and is just moved and shown again.
    if (pThis->m_hWnd == nullptr && !pThis->Create(pThis->m_nIDTemplate, parent))
        return E_FAIL;
    pThis->MoveWindow(pRect);
    pThis->ShowWindow(SW_SHOWNA);
    return S_OK;
}

// Nothing is read back from the controls here. The next Activate builds a new window, which
// OnInitDialog fills from the members.
HRESULT COlePropertyPage::XPropertyPage::Deactivate() {
    METHOD_PROLOGUE_EX(COlePropertyPage, PropertyPage)
    if (pThis->m_hWnd != nullptr)
        pThis->DestroyWindow();
    return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Apply() {
    METHOD_PROLOGUE_EX(COlePropertyPage, PropertyPage)
    pThis->UpdateData(TRUE);
    return S_OK;
}

void DDP_PostProcessing(CDataExchange*) {}
