// CNALVWEBPropPage: the control's property page, a "General" tab with a single static text and
// no property to edit.
#pragma once

#include "platform/afx/afxctl.h"

class CNALVWEBPropPage : public COlePropertyPage {
    DECLARE_DYNCREATE(CNALVWEBPropPage)
    DECLARE_OLECREATE_EX(CNALVWEBPropPage)

public:
    CNALVWEBPropPage();

protected:
    // Binds no property; it only completes the framework's page exchange.
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
