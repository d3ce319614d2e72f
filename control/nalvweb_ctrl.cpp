#include "control/nalvweb_ctrl.h"

#include "control/address_settlement.h"
#include "control/nalvweb_app.h"
#include "control/nalvweb_ids.h"
#include "control/nalvweb_ppg.h"
#include "net/page_address.h"
#include "net/server_address.h"
#include "panel/nalv_view.h"
#include "panel/panel_event.h"
#include "res/resource.h"

#include <new>

IMPLEMENT_DYNCREATE(CNALVWEBCtrl, COleControl)

BEGIN_MESSAGE_MAP(CNALVWEBCtrl, COleControl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_MOVE()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_VIEWER_CALL, OnViewerCall)
ON_OLEVERB(AFX_IDS_VERB_PROPERTIES, OnProperties)
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CNALVWEBCtrl, COleControl)
DISP_PROPERTY_EX(CNALVWEBCtrl, "strIpAddr", GetStrIpAddr, SetStrIpAddr, VT_BSTR)
DISP_PROPERTY_EX(CNALVWEBCtrl, "iHttpPort", GetIHttpPort, SetIHttpPort, VT_I4)
DISP_PROPERTY_EX(CNALVWEBCtrl, "iHttpPortProxy", GetIHttpPortProxy, SetIHttpPortProxy, VT_I4)
DISP_PROPERTY_EX(CNALVWEBCtrl, "strIpAddrProxy", GetStrIpAddrProxy, SetStrIpAddrProxy, VT_BSTR)
DISP_PROPERTY_EX(CNALVWEBCtrl, "strUserID", GetStrUserID, SetStrUserID, VT_BSTR)
DISP_PROPERTY_EX(CNALVWEBCtrl, "strUserPWD", GetStrUserPWD, SetStrUserPWD, VT_BSTR)
DISP_PROPERTY_EX(CNALVWEBCtrl, "iSvrID", GetISvrID, SetISvrID, VT_I4)
DISP_FUNCTION_ID(CNALVWEBCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CNALVWEBCtrl, COleControl)
END_EVENT_MAP()

BEGIN_INTERFACE_MAP(CNALVWEBCtrl, COleControl)
INTERFACE_PART(CNALVWEBCtrl, IID_IObjectSafety, ObjSafe)
END_INTERFACE_MAP()

BEGIN_PROPPAGEIDS(CNALVWEBCtrl, 1)
PROPPAGEID(CNALVWEBPropPage::guid)
END_PROPPAGEIDS(CNALVWEBCtrl)

IMPLEMENT_OLECREATE_EX(CNALVWEBCtrl, NALVWEB_PROGID, CLSID_NALVWEBCtrl)
IMPLEMENT_OLETYPELIB(CNALVWEBCtrl, LIBID_NALVWEBLib, NALVWEB_TYPELIB_MAJOR, NALVWEB_TYPELIB_MINOR)
IMPLEMENT_OLECTLTYPE(CNALVWEBCtrl, IDS_NALVWEB, NALVWEB_OLEMISC)

namespace {

// Persisted data is version 1.0: major 1 in the high word, minor 0 in the low one.
constexpr DWORD kPersistVersion = 0x00010000;

constexpr DWORD kSafeOptions =
    INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

const RECT kPanelRect = {0, 0, 929, 576};

// The property exchange of one text or number of the settings record, through the framework's
// own types.
void ExchangeText(CPropExchange* pPX, const char* name, std::string& value) {
    CString text(value);
    PX_String(pPX, name, text, "");
    value = text.str();
}

void ExchangeNumber(CPropExchange* pPX, const char* name, int32_t& value, LONG defaultValue) {
    LONG number = value;
    PX_Long(pPX, name, number, defaultValue);
    value = number;
}

// An automation put's text; a null string is the empty one.
std::string TextOf(LPCSTR lpszValue) {
    return lpszValue != nullptr ? lpszValue : "";
}

} // namespace

BOOL CNALVWEBCtrl::CNALVWEBCtrlFactory::UpdateRegistry(BOOL bRegister) {
    if (bRegister)
        return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID,
                                          IDS_NALVWEB, IDB_NALVWEB, afxRegApartmentThreading,
                                          NALVWEB_OLEMISC, LIBID_NALVWEBLib, NALVWEB_TYPELIB_MAJOR,
                                          NALVWEB_TYPELIB_MINOR);
    return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
}

CNALVWEBCtrl::CNALVWEBCtrl()
    : pReplyBuffer(nullptr), pWebBrowser(nullptr), pWorker(nullptr), pPanelView(nullptr) {
    InitializeIIDs(&DIID__DNALVWEB, &DIID__DNALVWEBEvents);
}

CNALVWEBCtrl::~CNALVWEBCtrl() = default;

// The bag or stream is the container's: the settings are copied out under the lock, exchanged
// without it, and a load assigns them back under it.
void CNALVWEBCtrl::DoPropExchange(CPropExchange* pPX) {
    ExchangeVersion(pPX, kPersistVersion);
    COleControl::DoPropExchange(pPX);

    ConnectionSettings exchanged = CopySettings();
    ExchangeNumber(pPX, "iSvrID", exchanged.iSvrID, 0);
    ExchangeText(pPX, "strIpAddr", exchanged.strIpAddr);
    ExchangeNumber(pPX, "iHttpPort", exchanged.iHttpPort, kDefaultHttpPort);
    ExchangeText(pPX, "strIpAddrProxy", exchanged.strIpAddrProxy);
    ExchangeNumber(pPX, "iHttpPortProxy", exchanged.iHttpPortProxy, kDefaultHttpPortProxy);
    ExchangeText(pPX, "strUserID", exchanged.strUserID);
    ExchangeText(pPX, "strUserPWD", exchanged.strUserPWD);
    if (pPX->IsLoading())
        StoreSettings(exchanged);
}

void CNALVWEBCtrl::OnResetState() {
    COleControl::OnResetState();
}

void CNALVWEBCtrl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&) {
    pDC->FillRect(&rcBounds, CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
    pDC->Ellipse(&rcBounds);
}

void CNALVWEBCtrl::AboutBox() {
    CDialog dlgAbout(IDD_ABOUTBOX_NALVWEB);
    dlgAbout.DoModal();
}

// The settings record, under its lock.

ConnectionSettings CNALVWEBCtrl::CopySettings() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return settings;
}

void CNALVWEBCtrl::StoreSettings(const ConnectionSettings& newSettings) {
    std::lock_guard<std::mutex> hold(settingsLock);
    settings = newSettings;
}

template <typename T>
T CNALVWEBCtrl::CopySetting(T ConnectionSettings::*field) {
    std::lock_guard<std::mutex> hold(settingsLock);
    return settings.*field;
}

template <typename T>
void CNALVWEBCtrl::PutSetting(T ConnectionSettings::*field, T value) {
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        settings.*field = std::move(value);
    }
    SetModifiedFlag();
}

// Automation. Each put marks the control modified, so the container saves it again.

CString CNALVWEBCtrl::GetStrIpAddr() {
    return CopySetting(&ConnectionSettings::strIpAddr);
}

void CNALVWEBCtrl::SetStrIpAddr(LPCSTR lpszNewValue) {
    PutSetting(&ConnectionSettings::strIpAddr, TextOf(lpszNewValue));
}

LONG CNALVWEBCtrl::GetIHttpPort() {
    return CopySetting(&ConnectionSettings::iHttpPort);
}

void CNALVWEBCtrl::SetIHttpPort(LONG nNewValue) {
    PutSetting(&ConnectionSettings::iHttpPort, nNewValue);
}

LONG CNALVWEBCtrl::GetIHttpPortProxy() {
    return CopySetting(&ConnectionSettings::iHttpPortProxy);
}

void CNALVWEBCtrl::SetIHttpPortProxy(LONG nNewValue) {
    PutSetting(&ConnectionSettings::iHttpPortProxy, nNewValue);
}

CString CNALVWEBCtrl::GetStrIpAddrProxy() {
    return CopySetting(&ConnectionSettings::strIpAddrProxy);
}

void CNALVWEBCtrl::SetStrIpAddrProxy(LPCSTR lpszNewValue) {
    PutSetting(&ConnectionSettings::strIpAddrProxy, TextOf(lpszNewValue));
}

CString CNALVWEBCtrl::GetStrUserID() {
    return CopySetting(&ConnectionSettings::strUserID);
}

void CNALVWEBCtrl::SetStrUserID(LPCSTR lpszNewValue) {
    PutSetting(&ConnectionSettings::strUserID, TextOf(lpszNewValue));
}

CString CNALVWEBCtrl::GetStrUserPWD() {
    return CopySetting(&ConnectionSettings::strUserPWD);
}

void CNALVWEBCtrl::SetStrUserPWD(LPCSTR lpszNewValue) {
    PutSetting(&ConnectionSettings::strUserPWD, TextOf(lpszNewValue));
}

LONG CNALVWEBCtrl::GetISvrID() {
    return CopySetting(&ConnectionSettings::iSvrID);
}

void CNALVWEBCtrl::SetISvrID(LONG nNewValue) {
    PutSetting(&ConnectionSettings::iSvrID, nNewValue);
}

// Safety: the control is safe for scripts and for data from untrusted pages on every interface
// it has, and says so only here. Nothing is stored, so the answers never change.

HRESULT CNALVWEBCtrl::XObjSafe::GetInterfaceSafetyOptions(REFIID riid, DWORD* pdwSupportedOptions,
                                                          DWORD* pdwEnabledOptions) {
    METHOD_PROLOGUE_EX(CNALVWEBCtrl, ObjSafe)
    if (pdwSupportedOptions == nullptr || pdwEnabledOptions == nullptr)
        return E_POINTER;
    IUnknown* pUnk = nullptr;
    const HRESULT hr = pThis->ExternalQueryInterface(riid, reinterpret_cast<void**>(&pUnk));
    if (pUnk != nullptr)
        pUnk->Release();
    *pdwSupportedOptions = kSafeOptions;
    *pdwEnabledOptions = kSafeOptions;
    return SUCCEEDED(hr) ? S_OK : E_NOINTERFACE;
}

HRESULT CNALVWEBCtrl::XObjSafe::SetInterfaceSafetyOptions(REFIID riid, DWORD dwOptionSetMask,
                                                          DWORD dwEnabledOptions) {
    METHOD_PROLOGUE_EX(CNALVWEBCtrl, ObjSafe)
    IUnknown* pUnk = nullptr;
    if (FAILED(pThis->ExternalQueryInterface(riid, reinterpret_cast<void**>(&pUnk))))
        return E_NOINTERFACE;
    pUnk->Release();
    // Only the two options exist, and neither can be switched off.
    if ((dwOptionSetMask & ~kSafeOptions) != 0 || (dwOptionSetMask & ~dwEnabledOptions) != 0)
        return E_FAIL;
    return S_OK;
}

// Start-up. The name lookups below run on this thread and hold the window's appearance back
// until they answer; the worker is started last, after every write to the settings.

int CNALVWEBCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (COleControl::OnCreate(lpCreateStruct) == -1)
        return -1;
    char* buffer = new (std::nothrow) char[kReplyBufferSize]();
    if (buffer == nullptr)
        return -1;
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        pReplyBuffer = buffer;
    }

    // A window made again asks its site afresh.
    if (pWebBrowser != nullptr)
        pWebBrowser->Release();
    pWebBrowser = GetWebBrowser(GetClientSite());
    if (pWebBrowser != nullptr)
        SettleAddresses();

    if (!CreatePanelView())
        return -1;
    keyboard.Attach(m_hWnd, pPanelView->m_hWnd);
    FeedViewer();

    pWorker = new (std::nothrow) CommandWorker();
    if (pWorker == nullptr)
        return -1;
    viewerCall.Reset(m_hWnd);
    bTrace = KeyTraceWanted();
    if (CommandWorkerStart(pWorker, this) != 0) {
        delete pWorker;
        pWorker = nullptr;
        return -1;
    }
    return 0;
}

// Each address is settled on a copy, without the lock, and the copy stored before the user is
// told of a typed address that could not be used.
void CNALVWEBCtrl::SettleAddresses() {
    ConnectionSettings settled = CopySettings();
    CString hostName;
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        hostName = strHostName;
    }
    const char* refusal = SettleServerAddress(pWebBrowser, settled, hostName);
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        settings = settled;
        strHostName = hostName;
    }
    if (refusal != nullptr)
        AfxMessageBox(refusal, MB_OK);

    settled = CopySettings();
    refusal = SettleProxyAddress(settled);
    StoreSettings(settled);
    if (refusal != nullptr)
        AfxMessageBox(refusal, MB_OK);
}

BOOL CNALVWEBCtrl::CreatePanelView() {
    CObject* pObject = RUNTIME_CLASS(CNALVView)->CreateObject();
    if (pObject == nullptr)
        return FALSE;
    pPanelView = static_cast<CNALVView*>(pObject);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CNALVView);
    if (!pPanelView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, kPanelRect, this,
                            AFX_IDW_PANE_FIRST, &context)) {
        // A view whose creation failed is left to its creator.
        delete pPanelView;
        pPanelView = nullptr;
        return FALSE;
    }
    return TRUE;
}

// The viewer learns the settings once, as start-up left them: the host name rather than the
// dotted address, and the proxy in its resolved form. Its answers are not examined.
void CNALVWEBCtrl::FeedViewer() {
    const ConnectionSettings fed = CopySettings();
    CString hostName;
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        hostName = strHostName;
    }
    CK7tz_ctn& viewer = pPanelView->m_viewer;
    viewer.SetUserID(fed.strUserID.c_str());
    viewer.SetUserPWD(fed.strUserPWD.c_str());
    viewer.SetHttpPort(fed.iHttpPort);
    viewer.SetHttpPortProxy(fed.iHttpPortProxy);
    viewer.SetSvrID(fed.iSvrID);
    viewer.SetIpAddrProxy(fed.strIpAddrProxy.c_str());
    viewer.SetHostName(hostName);
}

// The panel view's button events go on to the command worker's queue, which takes them without
// waiting; a full one drops the event.
LRESULT CNALVWEBCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PANEL_EVENT && pWorker != nullptr)
        CommandWorkerPost(pWorker, static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam));
    return COleControl::WindowProc(message, wParam, lParam);
}

BOOL CNALVWEBCtrl::PreTranslateMessage(MSG* pMsg) {
    if (keyboard.PreTranslate(pMsg))
        return TRUE;
    return COleControl::PreTranslateMessage(pMsg);
}

void CNALVWEBCtrl::OnKillFocus(CWnd* pNewWnd) {
    COleControl::OnKillFocus(pNewWnd);
    keyboard.OnFocusMoved();
}

void CNALVWEBCtrl::OnDestroy() {
    keyboard.Detach();
    COleControl::OnDestroy();
    if (pWorker != nullptr) {
        // After a stop that gave up, the record is the thread's, and OnWorkerAbandoned has
        // taken the reply buffer over for it.
        if (CommandWorkerStop(pWorker) == 0)
            delete pWorker;
        pWorker = nullptr;
    }
    char* buffer;
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        buffer = pReplyBuffer;
        pReplyBuffer = nullptr;
    }
    delete[] buffer;
    // The view goes with the window, as its child, and deletes itself.
    pPanelView = nullptr;
}

void CNALVWEBCtrl::OnMove(int x, int y) {
    COleControl::OnMove(x, y);
    if (pPanelView != nullptr && pPanelView->m_hWnd != nullptr)
        pPanelView->InvalidateAll();
}

LRESULT CNALVWEBCtrl::OnViewerCall(WPARAM wParam, LPARAM) {
    const auto dispid = static_cast<DISPID>(wParam);
    if (pPanelView == nullptr ||
        (dispid != CK7tz_ctn::DISPID_ORIGINAL && dispid != CK7tz_ctn::DISPID_SPLIT_SELECT))
        return 0;
    const HRESULT hr =
        pPanelView->m_viewer.InvokeHelper(dispid, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    return SUCCEEDED(hr) ? 1 : 0;
}

void CNALVWEBCtrl::ReleaseContainerObjects() {
    if (pWebBrowser != nullptr) {
        pWebBrowser->Release();
        pWebBrowser = nullptr;
    }
    m_xOleObject.SetClientSite(nullptr);
}

void CNALVWEBCtrl::OnFinalRelease() {
    {
        AFX_MANAGE_STATE(m_pModuleState);
        // As the framework does: the window's handlers may take and give back references.
        m_dwRef = 1;
        if (m_hWnd != nullptr)
            DestroyWindow();
        ReleaseContainerObjects();
    }
    // The last abandoned worker deletes the object as it ends; from here on this thread must not
    // touch it.
    if (abandonedWorkers.DeferOwnerDeletion())
        return;
    COleControl::OnFinalRelease();
}

// The command worker's side. These run on the worker thread unless said otherwise.

ConnectionSettings CNALVWEBCtrl::GetSettings() {
    return CopySettings();
}

char* CNALVWEBCtrl::GetReplyBuffer() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return pReplyBuffer;
}

bool CNALVWEBCtrl::CallViewerMethod(long dispid) {
    return viewerCall.Call(dispid);
}

// On the user-interface thread, from CommandWorkerStop.
void CNALVWEBCtrl::CancelViewerCall() {
    viewerCall.Cancel();
}

// The lookup runs without the lock, so the page's property access never waits for it.
void CNALVWEBCtrl::RefreshServerAddress() {
    CString hostName;
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        hostName = strHostName;
    }
    char addr[SERVER_ADDR_SIZE] = {};
    RefreshServerAddressText(hostName, addr, sizeof addr);
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        settings.strIpAddr = addr;
    }
    if (bTrace)
        traceLog.OnAddressLookedUp(hostName, addr);
}

KeyTraceSink* CNALVWEBCtrl::GetKeyTrace() {
    return bTrace ? &traceLog : nullptr;
}

// On the user-interface thread, inside the OnDestroy that stops the worker: the reply buffer
// now belongs to the still running thread. The thread runs this module's code to its very end,
// after its last call into this object, and nothing could tell the loader when it has left it;
// so the module is kept loaded from now on rather than unloaded under it.
void CNALVWEBCtrl::OnWorkerAbandoned() {
    AfxOleLockApp(m_pModuleState);
    char* buffer;
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        buffer = pReplyBuffer;
        pReplyBuffer = nullptr;
    }
    abandonedWorkers.Adopt(buffer);
}

// The abandoned thread's last act.
void CNALVWEBCtrl::OnAbandonedWorkerEnded() {
    if (abandonedWorkers.End())
        delete this;
}
