// CWnd: the framework's window object. It is attached to its window while the window is being
// created, so every message from WM_NCCREATE on reaches its message map; what the map does not
// handle goes to the procedure the window had before, as its default processing. A CWnd can also
// host a control in place of a window of its own (CreateControl) and call it by dispatch id.
#pragma once

#include "platform/afx/afx_dispatch_args.h"
#include "platform/afx/ccmd_target.h"
#include "platform/afx/ccreate_context.h"
#include "platform/afx/cpoint.h"
#include "platform/afx/crect.h"
#include "platform/afx/module_state.h"
#include "platform/win/messages.h"
#include "platform/win/timer.h"

class CDC;
class CFile;
class COleControlSite;

// The parameter types of InvokeHelper: a VTS_ string, a BYTE array holding one, or none.
struct AFX_PARAMINFO {
    AFX_PARAMINFO(std::nullptr_t) : types(nullptr) {}
    AFX_PARAMINFO(const BYTE* pbParamInfo) : types(pbParamInfo) {}
    AFX_PARAMINFO(const char* pszParamInfo) : types(reinterpret_cast<const BYTE*>(pszParamInfo)) {}
    const BYTE* types;
};

// The framework's default window class, for a null class name: double clicks, no background
// brush (erasing leaves what the parent painted) and default processing by DefWindowProcA.
constexpr const char* AFX_WND_CLASS = "AfxWnd";

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    // Destroys a window that still exists, so no window is left without its object; a hosted
    // control is closed and released.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    // The site of the control this object hosts (CreateControl), or null.
    COleControlSite* m_pCtrlSite = nullptr;

    // Nonzero when the window was created and attached. A null className takes the framework's
    // default class; WS_CHILD is added. Creation that fails (the class or parent is unknown, or
    // OnCreate answered -1) leaves the object to the caller: PostNcDestroy is not called.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = nullptr);
    // As Create, without adding WS_CHILD; nIDorHMenu carries a child's identifier.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                          DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                          HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    // Nonzero when the window was destroyed. The object may be gone afterwards (a view deletes
    // itself), so the caller must not touch it again. For a hosted control: nonzero once the
    // control is closed (its window with it) and released.
    virtual BOOL DestroyWindow();

    // Hosts the control of class clsid: made through the registry (CoCreateInstance), given a
    // site of this object's, started at its defaults and activated in place as a child of
    // pParentWnd at rect with identifier nID. The control's window becomes m_hWnd. Nonzero on
    // success; zero with nothing left behind when the class cannot be made or activated, when
    // the current module has not enabled control containment (AfxEnableControlContainer), or
    // when persisted state or a license key is given, which are not supported here.
    BOOL CreateControl(REFCLSID clsid, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE,
                       BSTR bstrLicKey = nullptr);
    // The hosted control, without a reference; null when this object hosts none.
    IUnknown* GetControlUnknown() const;

    // Calls the hosted control by dispatch id: a method (DISPATCH_METHOD) or property
    // (DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT) with the arguments args, whose types
    // pbParamInfo lists (VTS_I4, VTS_BSTR, VTS_BOOL; as many as args), and the result of type
    // vtRet stored into *pvRet when both are given: a LONG, long, VARIANT_BOOL, BSTR (a new
    // string) or CString of that type, or through void* the platform's type for vtRet (LONG,
    // VARIANT_BOOL, CString). S_OK, or the failure of the call (E_UNEXPECTED when nothing is
    // hosted) or of a conversion.
    template <class R, class... Args>
    HRESULT InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, R* pvRet,
                         AFX_PARAMINFO pbParamInfo, const Args&... args);
    template <class... Args>
    HRESULT InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, std::nullptr_t,
                         AFX_PARAMINFO pbParamInfo, const Args&... args) {
        return InvokeHelper(dwDispID, wFlags, vtRet, static_cast<void*>(nullptr), pbParamInfo,
                            args...);
    }
    // A property of the hosted control: put value as vtProp, or get it as vtProp into *pvProp.
    template <class T>
    HRESULT SetProperty(DISPID dwDispID, VARTYPE vtProp, const T& value) {
        const BYTE types[] = {static_cast<BYTE>(vtProp), 0};
        return InvokeHelper(dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, types, value);
    }
    template <class R>
    HRESULT GetProperty(DISPID dwDispID, VARTYPE vtProp, R* pvProp) {
        return InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr);
    }
    // InvokeHelper over arguments already packed, first to last; the result into *pvarResult
    // (initialised by the caller) when it is given.
    HRESULT InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, VARIANT* pvarResult,
                          const VARIANT* pArgs, UINT cArgs);

    // The permanent object attached to the window, or null. There are no temporary wrapper
    // objects: a window that no framework object owns has no CWnd.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Attach: nonzero when the window was bound to this object (it must have none yet).
    // Detach: the window, no longer bound and given back its own procedure; null when none.
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Attach, and send the window's messages through this object from now on.
    BOOL SubclassWindow(HWND hWnd);

    // The window handle; must not be called through a null pointer.
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The framework object of the parent (or owner) window, or null when there is none or the
    // parent is not a framework window.
    CWnd* GetParent() const;
    // The framework object of the child with that identifier, or null (also for a child that
    // is not a framework window).
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;

    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void InvalidateRect(LPCRECT lpRect = nullptr, BOOL bErase = TRUE);
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();

    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;

    // The timer's identifier, or 0 when it could not be started.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // TRUE when the message was handled and must not be dispatched. Offered every message
    // retrieved for this window or one of its descendants, innermost first.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    // The message map first (for WM_DRAWITEM after the child has had its say), else
    // DefWindowProc; the result goes back to the sender.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE, with the handler's result, when a handler took the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The procedure the window had before the framework took it, else DefWindowProcA.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message this thread is handling now.
    LRESULT Default();
    // Called once the window is gone and detached (never for a creation that failed).
    virtual void PostNcDestroy();
    // Destroys the window of a creation that fails after the window was made, leaving the
    // object to the caller as every failed creation does.
    void AbortCreate();
    // TRUE, with the result, when this child handled a message its parent got on its behalf.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Handlers with the framework's default behaviour: default processing.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    void OnMove(int x, int y);
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnKillFocus(CWnd* pNewWnd);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    WNDPROC m_pfnSuper = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    friend BOOL AfxPreTranslateMessage(MSG* pMsg);

    // Set while CreateEx runs, so that a window destroyed during its own creation does not
    // have PostNcDestroy called.
    bool m_bCreating = false;

    void DestroyControlSite();
};

template <class R, class... Args>
HRESULT CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, R* pvRet,
                           AFX_PARAMINFO pbParamInfo, const Args&... args) {
    constexpr UINT count = sizeof...(Args);
    UINT declared = 0;
    while (pbParamInfo.types != nullptr && pbParamInfo.types[declared] != 0)
        ++declared;
    if (declared != count)
        return E_INVALIDARG;
    VARIANT argv[count + 1];
    for (VARIANT& v : argv)
        VariantInit(&v);
    HRESULT hr = AfxDispatchPackAll(argv, pbParamInfo.types, args...);
    VARIANT result;
    VariantInit(&result);
    const bool wanted = pvRet != nullptr && vtRet != VT_EMPTY;
    if (SUCCEEDED(hr))
        hr = InvokeHelperV(dwDispID, wFlags, vtRet, wanted ? &result : nullptr, argv, count);
    if (SUCCEEDED(hr) && wanted)
        hr = AfxDispatchUnpack(result, pvRet);
    VariantClear(&result);
    for (VARIANT& v : argv)
        VariantClear(&v);
    return hr;
}
