// COlePropertyPage: a control's property page, a child dialog made from a template of its
// module and titled by a string of it, handed out by its class factory like any component
// object and driven by the property frame through IPropertyPage.
#pragma once

#include "platform/afx/cdata_exchange.h"
#include "platform/afx/cdialog.h"
#include "platform/afx/property_page.h"

class COlePropertyPage : public CDialog {
    DECLARE_DYNAMIC(COlePropertyPage)
public:
    // A live object of the current module (the one whose factory makes it) until destroyed.
    COlePropertyPage(UINT idDlg, UINT idCaption);
    ~COlePropertyPage() override;

    // Runs DoDataExchange from the controls to the data (bSaveAndValidate) or back; nonzero.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

protected:
    // Binds the page's controls to what it edits; a page ends it with DDP_PostProcessing.
    virtual void DoDataExchange(CDataExchange* pDX);
    // Fills the controls through DoDataExchange.
    BOOL OnInitDialog() override;
    // Destroys the window before the object goes.
    void OnFinalRelease() override;

    BEGIN_INTERFACE_PART(PropertyPage, IPropertyPage)
    HRESULT GetPageInfo(PROPPAGEINFO* pPageInfo) override;
    HRESULT Activate(HWND hWndParent, LPCRECT pRect, BOOL bModal) override;
    HRESULT Deactivate() override;
    HRESULT Apply() override;
    END_INTERFACE_PART(PropertyPage)

    DECLARE_INTERFACE_MAP()

    UINT m_idCaption;

private:
    AFX_MODULE_STATE* const m_pOwnerState;
};

// Completes a page's exchange. Pages here bind no property (there are no DDP_ field
// exchanges), so nothing is left to apply.
void DDP_PostProcessing(CDataExchange* pDX);
