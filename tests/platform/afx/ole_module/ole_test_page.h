// CTestPropPage: the property page of OLETEST's control, a page without editable fields.
#pragma once

#include "platform/afx/afxctl.h"

class CTestPropPage : public COlePropertyPage {
    DECLARE_DYNCREATE(CTestPropPage)
    DECLARE_OLECREATE_EX(CTestPropPage)

public:
    CTestPropPage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
