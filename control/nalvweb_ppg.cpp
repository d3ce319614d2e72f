#include "control/nalvweb_ppg.h"

#include "control/nalvweb_ids.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CNALVWEBPropPage, COlePropertyPage)

BEGIN_MESSAGE_MAP(CNALVWEBPropPage, COlePropertyPage)
END_MESSAGE_MAP()

IMPLEMENT_OLECREATE_EX(CNALVWEBPropPage, NALVWEB_PROPPAGE_PROGID, CLSID_NALVWEBPropPage)

// A page is found by its class id alone, so its registration carries no ProgID.
BOOL CNALVWEBPropPage::CNALVWEBPropPageFactory::UpdateRegistry(BOOL bRegister) {
    if (bRegister)
        return AfxOleRegisterPropertyPageClass(AfxGetInstanceHandle(), m_clsid, IDS_NALVWEB_PPG);
    return AfxOleUnregisterClass(m_clsid, nullptr);
}

CNALVWEBPropPage::CNALVWEBPropPage()
    : COlePropertyPage(IDD_PROPPAGE_NALVWEB, IDS_NALVWEB_PPG_CAPTION) {}

void CNALVWEBPropPage::DoDataExchange(CDataExchange* pDX) {
    DDP_PostProcessing(pDX);
}
