// CNALVWEBCtrl: the control a web page embeds. It keeps and persists the seven connection
// properties, settles the DVR and proxy addresses when its window is made, creates the panel
// view, hands the settings to the video viewer and runs the command worker that turns the
// panel's keys into DVR requests.
#pragma once

#include "command/command_worker.h"
#include "command/key_trace_log.h"
#include "command/worker_hand_over.h"
#include "control/panel_keyboard.h"
#include "control/viewer_call_relay.h"
#include "platform/afx/afxctl.h"
#include "platform/com/object_safety.h"
#include "platform/com/web_browser.h"

#include <mutex>

class CNALVView;

class CNALVWEBCtrl : public COleControl, public CommandWorkerOwner {
    DECLARE_DYNCREATE(CNALVWEBCtrl)
    DECLARE_OLECREATE_EX(CNALVWEBCtrl)
    DECLARE_OLETYPELIB(CNALVWEBCtrl)
    DECLARE_PROPPAGEIDS(CNALVWEBCtrl)
    DECLARE_OLECTLTYPE(CNALVWEBCtrl)

public:
    CNALVWEBCtrl();

    void DoPropExchange(CPropExchange* pPX) override;
    void OnResetState() override;
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    // The PC keyboard's keys for the panel (control/panel_keyboard.h) before anything else.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // What the command worker reads and calls (command_worker_owner.h); the settings are
    // copied or assigned under settingsLock and nothing else happens while it is held.
    ConnectionSettings GetSettings() override;
    char* GetReplyBuffer() override;
    bool CallViewerMethod(long dispid) override;
    void CancelViewerCall() override;
    void RefreshServerAddress() override;
    KeyTraceSink* GetKeyTrace() override;
    void OnWorkerAbandoned() override;
    void OnAbandonedWorkerEnded() override;

protected:
    ~CNALVWEBCtrl() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Destroys the window and lets go of the container's objects on the user-interface thread;
    // the object itself is deleted now, or by the last abandoned worker as it ends.
    void OnFinalRelease() override;

    // 0 once the panel runs and the worker is started; -1 when the framework, the reply
    // buffer, the panel view, the worker record or the worker's start failed.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnMove(int x, int y);
    void OnKillFocus(CWnd* pNewWnd);
    // The worker's viewer call, made on this thread: 1 once the viewer method completed, else 0.
    LRESULT OnViewerCall(WPARAM wParam, LPARAM lParam);

    CString GetStrIpAddr();
    void SetStrIpAddr(LPCSTR lpszNewValue);
    LONG GetIHttpPort();
    void SetIHttpPort(LONG nNewValue);
    LONG GetIHttpPortProxy();
    void SetIHttpPortProxy(LONG nNewValue);
    CString GetStrIpAddrProxy();
    void SetStrIpAddrProxy(LPCSTR lpszNewValue);
    CString GetStrUserID();
    void SetStrUserID(LPCSTR lpszNewValue);
    CString GetStrUserPWD();
    void SetStrUserPWD(LPCSTR lpszNewValue);
    LONG GetISvrID();
    void SetISvrID(LONG nNewValue);
    void AboutBox();

    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
    DECLARE_INTERFACE_MAP()

    char* pReplyBuffer;
    IWebBrowser2* pWebBrowser;

    BEGIN_INTERFACE_PART(ObjSafe, IObjectSafety)
    HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* pdwSupportedOptions,
                                      DWORD* pdwEnabledOptions) override;
    HRESULT SetInterfaceSafetyOptions(REFIID riid, DWORD dwOptionSetMask,
                                      DWORD dwEnabledOptions) override;
    END_INTERFACE_PART(ObjSafe)

    // The seven properties, under settingsLock.
    ConnectionSettings settings;
    CommandWorker* pWorker;
    CNALVView* pPanelView;
    CString strHostName;

private:
    // Start-up steps of OnCreate: the DVR address and the proxy address (only with a browser,
    // control/address_settlement.h), the panel view (nonzero when made) and the viewer's seven
    // properties.
    void SettleAddresses();
    BOOL CreatePanelView();
    void FeedViewer();
    // Releases the browser and the client site, which belong to the user-interface thread.
    void ReleaseContainerObjects();

    // The settings record as a whole, and one of its fields, copied or assigned under
    // settingsLock; a put through automation also marks the control modified.
    ConnectionSettings CopySettings();
    void StoreSettings(const ConnectionSettings& newSettings);
    template <typename T>
    T CopySetting(T ConnectionSettings::*field);
    template <typename T>
    void PutSetting(T ConnectionSettings::*field, T value);

    // Guards settings, strHostName and pReplyBuffer between the user-interface thread and the
    // worker thread.
    std::mutex settingsLock;
    CViewerCallRelay viewerCall;
    CPanelKeyboard keyboard;

    // Workers whose stop gave up waiting still run and use this object and the reply buffers
    // they were given.
    AbandonedWorkers abandonedWorkers;

    // The key trace on standard error, asked for by NALVWEB_TRACE when the window is made;
    // otherwise the control stays silent. Lives as long as the object, as abandoned workers do.
    KeyTraceLog traceLog{stderr};
    bool bTrace = false;
};
