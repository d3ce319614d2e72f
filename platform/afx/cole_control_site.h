// COleControlSite: the framework's side of a control hosted in one of its windows. It creates
// the control by class id, is its client site, activates it in place and keeps its IDispatch
// for the property puts and method calls the hosting CWnd makes; CWnd::CreateControl makes one.
#pragma once

#include "platform/afx/ccmd_target.h"
#include "platform/com/ole_object.h"

class CWnd;

class COleControlSite : public CCmdTarget {
    DECLARE_DYNAMIC(COleControlSite)
public:
    COleControlSite() = default;
    ~COleControlSite() override;

    // S_OK once the control of clsid exists at its defaults, with this site, active in place as
    // a child of pParentWnd at rect with identifier nID, titled lpszWindowName, hidden unless
    // dwStyle has WS_VISIBLE and disabled when it has WS_DISABLED; its window is m_hWnd.
    // Otherwise the failure (CoCreateInstance's for a class that cannot be made) with nothing
    // left: the control, if it was made, is closed and released again.
    HRESULT CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, UINT nID);
    // Closes the control (its window goes), leaves it without a site and releases it.
    void DestroyControl();

    // Invoke on the control's IDispatch: the arguments pArgs first to last (one, named
    // DISPID_PROPERTYPUT, for a property put), the result converted to vtRet into
    // *pvarResult (initialised by the caller) when both are given. E_NOINTERFACE when the
    // control has no IDispatch; else Invoke's or the conversion's failure.
    HRESULT InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, VARIANT* pvarResult,
                          const VARIANT* pArgs, UINT cArgs);

    // The control, without a reference; null when there is none.
    IUnknown* GetControlUnknown() const { return m_pObject; }

    HWND m_hWnd = nullptr;

protected:
    BEGIN_INTERFACE_PART(OleClientSite, IOleClientSite)
    END_INTERFACE_PART(OleClientSite)

    DECLARE_INTERFACE_MAP()

    IOleObject* m_pObject = nullptr;
    IDispatch* m_pDispatch = nullptr;
};
