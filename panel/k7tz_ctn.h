// CK7tz_ctn: the panel's window wrapper of the hosted video viewer control. It creates the
// viewer by its fixed class id and reaches it only by dispatch id; nothing is read back.
#pragma once

#include "platform/afx/afxwin.h"

class CK7tz_ctn : public CWnd {
    DECLARE_DYNCREATE(CK7tz_ctn)
public:
    // The viewer's dispatch ids: its seven settings and the methods the panel and the command
    // worker call.
    enum : DISPID {
        DISPID_SVR_ID = 1,
        DISPID_HOST_NAME = 2,
        DISPID_HTTP_PORT = 3,
        DISPID_USER_ID = 4,
        DISPID_USER_PWD = 5,
        DISPID_IP_ADDR_PROXY = 6,
        DISPID_HTTP_PORT_PROXY = 7,
        DISPID_PC_PLAY = 10,
        DISPID_CAPTURE = 12,
        DISPID_SAVE = 13,
        DISPID_PC_RECORDING = 14,
        DISPID_PC_STOP = 15,
        DISPID_ORIGINAL = 16,
        DISPID_SPLIT_SELECT = 17,
    };

    CK7tz_ctn() = default;

    // The video viewer control's class id.
    static const CLSID& GetClsid();

    // Nonzero when the viewer was created by its class id and activated as a child of
    // pParentWnd; the class name and the context are not used.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    // Nonzero when the viewer was created; persisted state and a license key are refused.
    BOOL Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                CFile* pPersist = nullptr, BOOL bStorage = FALSE, BSTR bstrLicKey = nullptr);

    // Property puts. Their outcome is not reported: the viewer's settings are not checked.
    void SetSvrID(long nSvrID);
    void SetHostName(LPCSTR lpszHostName);
    void SetHttpPort(long nHttpPort);
    void SetUserID(LPCSTR lpszUserID);
    void SetUserPWD(LPCSTR lpszUserPWD);
    void SetIpAddrProxy(LPCSTR lpszIpAddrProxy);
    void SetHttpPortProxy(long nHttpPortProxy);

    // Method calls without arguments. Those with an integer result return it, or 0 when the
    // call failed; callers discard it.
    long PcPlay();
    void Capture();
    void Save();
    long PcRecording();
    long PcStop();
    void Original();
    void SplitSelect();

private:
    void InvokeMethod(DISPID dispid);
    // The method's integer result, or 0 when the call failed.
    long InvokeLongMethod(DISPID dispid);
};
