#include "control/nalvweb_ctrl.h"

#include "control/nalvweb_app.h"
#include "control/nalvweb_ids.h"
#include "control/nalvweb_ppg.h"
#include "net/page_address.h"
#include "net/proxy_setting.h"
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

constexpr LONG kDefaultHttpPort = 80;
constexpr LONG kDefaultHttpPortProxy = 8080;
constexpr DWORD kSafeOptions =
    INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

const RECT kPanelRect = {0, 0, 929, 576};

// The text a page typed as an address, without a leading "http://" (lower case, at the very
// start only) and without everything from the first "/" on.
CString StripSchemeAndPath(const CString& typed) {
    CString text = typed.Find("http://") == 0 ? typed.Mid(7) : typed;
    const int slash = text.Find('/');
    return slash >= 0 ? text.Left(slash) : text;
}

// What ParseServerAddress gives for a DVR address, in buffers cleared before the call.
struct ParsedServerAddress {
    char strAddr[SERVER_ADDR_SIZE] = {};
    int iPort = 0;
    char strUser[SERVER_USER_SIZE] = {};
    char strPwd[SERVER_PWD_SIZE] = {};
    char strHostName[SERVER_HOST_NAME_SIZE] = {};

    // 0 when text parsed and its host, if a name, was found; -1 otherwise.
    int Parse(const char* text) {
        return ParseServerAddress(text, strAddr, &iPort, strUser, strPwd, strHostName);
    }
};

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
    : pReplyBuffer(nullptr), pWebBrowser(nullptr), iHttpPort(kDefaultHttpPort),
      iHttpPortProxy(kDefaultHttpPortProxy), iSvrID(0), pWorker(nullptr), pPanelView(nullptr),
      nAbandonedWorkers(0), bDeleteWhenWorkersEnd(false) {
    InitializeIIDs(&DIID__DNALVWEB, &DIID__DNALVWEBEvents);
}

CNALVWEBCtrl::~CNALVWEBCtrl() = default;

// The bag or stream is the container's: the settings are copied out under the lock, exchanged
// without it, and a load assigns them back under it.
void CNALVWEBCtrl::DoPropExchange(CPropExchange* pPX) {
    ExchangeVersion(pPX, kPersistVersion);
    COleControl::DoPropExchange(pPX);

    LONG svrID, httpPort, httpPortProxy;
    CString ipAddr, ipAddrProxy, userID, userPWD;
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        svrID = iSvrID;
        ipAddr = strIpAddr;
        httpPort = iHttpPort;
        ipAddrProxy = strIpAddrProxy;
        httpPortProxy = iHttpPortProxy;
        userID = strUserID;
        userPWD = strUserPWD;
    }
    PX_Long(pPX, "iSvrID", svrID, 0);
    PX_String(pPX, "strIpAddr", ipAddr, "");
    PX_Long(pPX, "iHttpPort", httpPort, kDefaultHttpPort);
    PX_String(pPX, "strIpAddrProxy", ipAddrProxy, "");
    PX_Long(pPX, "iHttpPortProxy", httpPortProxy, kDefaultHttpPortProxy);
    PX_String(pPX, "strUserID", userID, "");
    PX_String(pPX, "strUserPWD", userPWD, "");
    if (!pPX->IsLoading())
        return;
    std::lock_guard<std::mutex> hold(settingsLock);
    iSvrID = svrID;
    strIpAddr = ipAddr;
    iHttpPort = httpPort;
    strIpAddrProxy = ipAddrProxy;
    iHttpPortProxy = httpPortProxy;
    strUserID = userID;
    strUserPWD = userPWD;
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

// Automation. Each put marks the control modified, so the container saves it again.

CString CNALVWEBCtrl::GetStrIpAddr() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return strIpAddr;
}

void CNALVWEBCtrl::SetStrIpAddr(LPCSTR lpszNewValue) {
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        strIpAddr = lpszNewValue;
    }
    SetModifiedFlag();
}

LONG CNALVWEBCtrl::GetIHttpPort() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return iHttpPort;
}

void CNALVWEBCtrl::SetIHttpPort(LONG nNewValue) {
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        iHttpPort = nNewValue;
    }
    SetModifiedFlag();
}

LONG CNALVWEBCtrl::GetIHttpPortProxy() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return iHttpPortProxy;
}

void CNALVWEBCtrl::SetIHttpPortProxy(LONG nNewValue) {
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        iHttpPortProxy = nNewValue;
    }
    SetModifiedFlag();
}

CString CNALVWEBCtrl::GetStrIpAddrProxy() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return strIpAddrProxy;
}

void CNALVWEBCtrl::SetStrIpAddrProxy(LPCSTR lpszNewValue) {
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        strIpAddrProxy = lpszNewValue;
    }
    SetModifiedFlag();
}

CString CNALVWEBCtrl::GetStrUserID() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return strUserID;
}

void CNALVWEBCtrl::SetStrUserID(LPCSTR lpszNewValue) {
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        strUserID = lpszNewValue;
    }
    SetModifiedFlag();
}

CString CNALVWEBCtrl::GetStrUserPWD() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return strUserPWD;
}

void CNALVWEBCtrl::SetStrUserPWD(LPCSTR lpszNewValue) {
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        strUserPWD = lpszNewValue;
    }
    SetModifiedFlag();
}

LONG CNALVWEBCtrl::GetISvrID() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return iSvrID;
}

void CNALVWEBCtrl::SetISvrID(LONG nNewValue) {
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        iSvrID = nNewValue;
    }
    SetModifiedFlag();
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
    if (pWebBrowser != nullptr) {
        SettleServerAddress();
        SettleProxyAddress();
    }

    if (!CreatePanelView())
        return -1;
    FeedViewer();

    pWorker = new (std::nothrow) CommandWorker();
    if (pWorker == nullptr)
        return -1;
    viewerCall.Reset(m_hWnd);
    if (CommandWorkerStart(pWorker, this) != 0) {
        delete pWorker;
        pWorker = nullptr;
        return -1;
    }
    return 0;
}

void CNALVWEBCtrl::SettleServerAddress() {
    CString typed;
    LONG httpPort;
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        typed = strIpAddr;
        httpPort = iHttpPort;
    }

    ParsedServerAddress parsed;
    if (!typed.IsEmpty()) {
        if (parsed.Parse(StripSchemeAndPath(typed)) != 0) {
            {
                std::lock_guard<std::mutex> hold(settingsLock);
                strIpAddr.Empty();
            }
            AfxMessageBox("Bad URL format", MB_OK);
            return;
        }
    } else {
        // The DVR that served the page is the one to control; a page from anywhere else, or a
        // host that cannot be found, leaves the address empty without a word.
        char pageHost[PAGE_HOST_SIZE] = {};
        if (GetPageHost(pWebBrowser, pageHost, sizeof pageHost) != 1 || parsed.Parse(pageHost) != 0)
            return;
    }

    std::lock_guard<std::mutex> hold(settingsLock);
    strHostName = parsed.strHostName[0] != '\0' ? parsed.strHostName : parsed.strAddr;
    strIpAddr = parsed.strAddr;
    // Only a port the page left at its default gives way to the one in the address.
    if (httpPort == kDefaultHttpPort)
        iHttpPort = parsed.iPort;
    if (parsed.strUser[0] != '\0')
        strUserID = parsed.strUser;
    if (parsed.strPwd[0] != '\0')
        strUserPWD = parsed.strPwd;
}

void CNALVWEBCtrl::SettleProxyAddress() {
    CString typed;
    LONG httpPortProxy;
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        typed = strIpAddrProxy;
        httpPortProxy = iHttpPortProxy;
    }

    char addr[SERVER_ADDR_SIZE] = {};
    int port = 0;
    if (!typed.IsEmpty()) {
        if (ParseServerAddress(StripSchemeAndPath(typed), addr, &port, nullptr, nullptr, nullptr) !=
            0) {
            {
                std::lock_guard<std::mutex> hold(settingsLock);
                strIpAddrProxy.Empty();
            }
            AfxMessageBox("Bad Web Proxy URL format", MB_OK);
            return;
        }
        std::lock_guard<std::mutex> hold(settingsLock);
        strIpAddrProxy = addr;
        // A typed proxy without a port means 80, not the property's default.
        if (httpPortProxy == kDefaultHttpPortProxy)
            iHttpPortProxy = port;
        return;
    }

    // The browser's own setting names its port, whatever the page set.
    char entry[PROXY_ENTRY_SIZE] = {};
    ReadHttpProxyEntry(entry, sizeof entry);
    if (ParseServerAddress(entry, addr, &port, nullptr, nullptr, nullptr) != 0)
        return;
    std::lock_guard<std::mutex> hold(settingsLock);
    strIpAddrProxy = addr;
    iHttpPortProxy = port;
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
    CString userID, userPWD, ipAddrProxy, hostName;
    LONG httpPort, httpPortProxy, svrID;
    {
        std::lock_guard<std::mutex> hold(settingsLock);
        userID = strUserID;
        userPWD = strUserPWD;
        httpPort = iHttpPort;
        httpPortProxy = iHttpPortProxy;
        svrID = iSvrID;
        ipAddrProxy = strIpAddrProxy;
        hostName = strHostName;
    }
    CK7tz_ctn& viewer = pPanelView->m_viewer;
    viewer.SetUserID(userID);
    viewer.SetUserPWD(userPWD);
    viewer.SetHttpPort(httpPort);
    viewer.SetHttpPortProxy(httpPortProxy);
    viewer.SetSvrID(svrID);
    viewer.SetIpAddrProxy(ipAddrProxy);
    viewer.SetHostName(hostName);
}

LRESULT CNALVWEBCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The queue takes the event without waiting; a full one drops it.
    if (message == WM_PANEL_EVENT && pWorker != nullptr)
        CommandWorkerPost(pWorker, static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam));
    return COleControl::WindowProc(message, wParam, lParam);
}

void CNALVWEBCtrl::OnDestroy() {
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
    {
        std::lock_guard<std::mutex> hold(handOverLock);
        if (nAbandonedWorkers > 0) {
            // The last abandoned worker deletes the object as it ends; from here on this
            // thread must not touch it.
            bDeleteWhenWorkersEnd = true;
            return;
        }
    }
    COleControl::OnFinalRelease();
}

// The command worker's side. These run on the worker thread unless said otherwise.

std::string CNALVWEBCtrl::GetIpAddr() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return strIpAddr.str();
}

std::string CNALVWEBCtrl::GetUserID() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return strUserID.str();
}

std::string CNALVWEBCtrl::GetUserPWD() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return strUserPWD.str();
}

std::string CNALVWEBCtrl::GetIpAddrProxy() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return strIpAddrProxy.str();
}

int32_t CNALVWEBCtrl::GetHttpPort() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return iHttpPort;
}

int32_t CNALVWEBCtrl::GetHttpPortProxy() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return iHttpPortProxy;
}

int32_t CNALVWEBCtrl::GetSvrID() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return iSvrID;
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
    std::lock_guard<std::mutex> hold(settingsLock);
    strIpAddr = addr;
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
    std::lock_guard<std::mutex> hold(handOverLock);
    ++nAbandonedWorkers;
    if (buffer != nullptr)
        abandonedBuffers.push_back(buffer);
}

// The abandoned thread's last act. The buffers are released only once no abandoned thread is
// left, since none can tell which of them it was given.
void CNALVWEBCtrl::OnAbandonedWorkerEnded() {
    std::vector<char*> buffers;
    bool bDelete = false;
    {
        std::lock_guard<std::mutex> hold(handOverLock);
        if (--nAbandonedWorkers == 0) {
            buffers.swap(abandonedBuffers);
            bDelete = bDeleteWhenWorkersEnd;
        }
    }
    for (char* buffer : buffers)
        delete[] buffer;
    if (bDelete)
        delete this;
}
