// CWnd's control containment: hosting a control by class id and calling it by dispatch id.
#include "platform/afx/cwnd.h"

#include "platform/afx/afx_occ.h"
#include "platform/afx/cole_control_site.h"

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CFile* pPersist, BOOL, BSTR bstrLicKey) {
    if (m_hWnd != nullptr || m_pCtrlSite != nullptr || pParentWnd == nullptr ||
        pParentWnd->m_hWnd == nullptr || !AfxControlContainerEnabled())
        return FALSE;
    if (pPersist != nullptr || bstrLicKey != nullptr)
        return FALSE;
    auto* site = new COleControlSite;
    if (FAILED(site->CreateControl(clsid, pszWindowName, dwStyle, rect, pParentWnd, nID))) {
        site->InternalRelease();
        return FALSE;
    }
    m_pCtrlSite = site;
    // The control's window keeps the control's own framework object, if it has one; this
    // object only holds the handle.
    m_hWnd = site->m_hWnd;
    return TRUE;
}

IUnknown* CWnd::GetControlUnknown() const {
    return m_pCtrlSite != nullptr ? m_pCtrlSite->GetControlUnknown() : nullptr;
}

HRESULT CWnd::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, VARIANT* pvarResult,
                            const VARIANT* pArgs, UINT cArgs) {
    if (m_pCtrlSite == nullptr)
        return E_UNEXPECTED;
    return m_pCtrlSite->InvokeHelperV(dwDispID, wFlags, vtRet, pvarResult, pArgs, cArgs);
}

void CWnd::DestroyControlSite() {
    COleControlSite* site = m_pCtrlSite;
    m_pCtrlSite = nullptr;
    m_hWnd = nullptr;
    site->DestroyControl();
    site->InternalRelease();
}
