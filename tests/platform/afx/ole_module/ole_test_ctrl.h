// CTestCtrl: the control of OLETEST.OCX, a small COleControl that uses every part of the
// framework a real control does and records what reaches it in the module's probe.
#pragma once

#include "platform/afx/afxctl.h"
#include "platform/com/object_safety.h"

class CTestCtrl : public COleControl {
    DECLARE_DYNCREATE(CTestCtrl)
    DECLARE_OLECREATE_EX(CTestCtrl)
    DECLARE_OLETYPELIB(CTestCtrl)
    DECLARE_PROPPAGEIDS(CTestCtrl)
    DECLARE_OLECTLTYPE(CTestCtrl)

public:
    CTestCtrl();

    // Runs for load, save and reset alike, so it fixes both the stored order and the defaults.
    void DoPropExchange(CPropExchange* pPX) override;
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // These three are not virtual: the message map in the source file calls them, and without its
    // entry there a handler is never reached.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnMove(int x, int y);

    // The accessors and methods from here to AboutBox are called through the dispatch map, whose
    // declared types have to match these signatures.
    BSTR GetText();
    void SetText(LPCSTR lpszNewValue);
    long GetNumber();
    void SetNumber(long nNewValue);
    LONG GetPort();
    void SetPort(LONG nNewValue);
    CString Join(LPCSTR lpszPrefix, LONG nCount);
    void Reset();
    void AboutBox();

    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
    DECLARE_INTERFACE_MAP()

    BEGIN_INTERFACE_PART(ObjSafe, IObjectSafety)
    HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* pdwSupportedOptions,
                                      DWORD* pdwEnabledOptions) override;
    HRESULT SetInterfaceSafetyOptions(REFIID riid, DWORD dwOptionSetMask,
                                      DWORD dwEnabledOptions) override;
    END_INTERFACE_PART(ObjSafe)

private:
    // The persistent state. Construction leaves it empty or zero; 80, "hello" and 7 arrive with
    // InitNew or a load, through DoPropExchange.
    CString m_strText;
    long m_nNumber = 0;
    LONG m_nPort = 0;
};
