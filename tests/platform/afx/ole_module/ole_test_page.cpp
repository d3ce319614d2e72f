/*
 * Implements a property page that registers its own class and counts its data exchanges in the
 * probe it shares with the control.
 */
#include "tests/platform/afx/ole_module/ole_test_page.h"

#include "tests/platform/afx/ole_module/ole_module_ids.h"
#include "tests/platform/afx/ole_module/ole_probe.h"

OleTestProbe& TheProbe();

IMPLEMENT_DYNCREATE(CTestPropPage, COlePropertyPage)

IMPLEMENT_OLECREATE_EX(CTestPropPage, "OleTest.TestPropPage.1", MakeGuid(OLETEST_PAGE_CLSID_TEXT))

BOOL CTestPropPage::CTestPropPageFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister)
        return AfxOleUnregisterClass(m_clsid, nullptr);
    return AfxOleRegisterPropertyPageClass(AfxGetInstanceHandle(), m_clsid, IDS_OLETEST_PAGE);
}

CTestPropPage::CTestPropPage() : COlePropertyPage(IDD_OLETEST_PAGE, IDS_OLETEST_PAGE_CAPTION) {}

void CTestPropPage::DoDataExchange(CDataExchange* pDX) {
    // Counts both directions: filling the controls when the page appears and taking them over when
    // it is applied.
    ++TheProbe().pageExchanges;
    DDP_PostProcessing(pDX);
}
