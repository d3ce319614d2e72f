/*
 * Turns typed C++ calls into automation calls on the hosted viewer control. Both Create overloads
 * go to CreateControl with the same class id, and the window made there is the one that later
 * calls address. Setters become property puts, while actions pass through one of two private
 * helpers, chosen by whether the method has an integer result.
 */
#include "panel/k7tz_ctn.h"

#include "viewer/viewer_ids.h"

IMPLEMENT_DYNCREATE(CK7tz_ctn, CWnd)

const CLSID& CK7tz_ctn::GetClsid() {
    return CLSID_K7tzViewer;
}

// Overrides the virtual window creation, so code that holds only a CWnd pointer gets the viewer as
// well.
BOOL CK7tz_ctn::Create(LPCSTR, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext*) {
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CK7tz_ctn::Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID, pPersist,
                         bStorage, bstrLicKey);
}

void CK7tz_ctn::SetSvrID(long nSvrID) {
    // The type tag has to agree with the argument: VT_I4 goes with a long, VT_BSTR with the text
    // of the string setters.
    SetProperty(DISPID_SVR_ID, VT_I4, nSvrID);
}

void CK7tz_ctn::SetHostName(LPCSTR lpszHostName) {
    SetProperty(DISPID_HOST_NAME, VT_BSTR, lpszHostName);
}

void CK7tz_ctn::SetHttpPort(long nHttpPort) {
    SetProperty(DISPID_HTTP_PORT, VT_I4, nHttpPort);
}

void CK7tz_ctn::SetUserID(LPCSTR lpszUserID) {
    SetProperty(DISPID_USER_ID, VT_BSTR, lpszUserID);
}

void CK7tz_ctn::SetUserPWD(LPCSTR lpszUserPWD) {
    SetProperty(DISPID_USER_PWD, VT_BSTR, lpszUserPWD);
}

void CK7tz_ctn::SetIpAddrProxy(LPCSTR lpszIpAddrProxy) {
    SetProperty(DISPID_IP_ADDR_PROXY, VT_BSTR, lpszIpAddrProxy);
}

void CK7tz_ctn::SetHttpPortProxy(long nHttpPortProxy) {
    SetProperty(DISPID_HTTP_PORT_PROXY, VT_I4, nHttpPortProxy);
}

long CK7tz_ctn::PcPlay() {
    return InvokeLongMethod(DISPID_PC_PLAY);
}

void CK7tz_ctn::Capture() {
    InvokeMethod(DISPID_CAPTURE);
}

void CK7tz_ctn::Save() {
    InvokeMethod(DISPID_SAVE);
}

long CK7tz_ctn::PcRecording() {
    return InvokeLongMethod(DISPID_PC_RECORDING);
}

long CK7tz_ctn::PcStop() {
    return InvokeLongMethod(DISPID_PC_STOP);
}

void CK7tz_ctn::Original() {
    InvokeMethod(DISPID_ORIGINAL);
}

void CK7tz_ctn::SplitSelect() {
    InvokeMethod(DISPID_SPLIT_SELECT);
}

void CK7tz_ctn::InvokeMethod(DISPID dispid) {
    InvokeHelper(dispid, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

long CK7tz_ctn::InvokeLongMethod(DISPID dispid) {
    long result = 0;
    // A failure is folded into 0, so callers cannot tell it from a method that returned 0.
    if (FAILED(InvokeHelper(dispid, DISPATCH_METHOD, VT_I4, &result, nullptr)))
        result = 0;
    return result;
}
