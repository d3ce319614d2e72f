/*
 * Implements the control that the module serves and records what reaches it in the shared probe.
 * The maps route window messages, dispatch calls and interface queries to the handlers, and the
 * factory registers the class. The persistent state is three values that DoPropExchange loads,
 * saves and resets; the setters change them and mark the control modified. The create, destroy and
 * move handlers call the base class first and then record, so a count means that the framework has
 * already handled the event.
 */
#include "tests/platform/afx/ole_module/ole_test_ctrl.h"

#include "platform/com/service_provider.h"
#include "platform/com/web_browser.h"
#include "tests/platform/afx/ole_module/ole_module_ids.h"
#include "tests/platform/afx/ole_module/ole_probe.h"
#include "tests/platform/afx/ole_module/ole_test_page.h"

#include <cstring>
#include <string>

// Defined beside the module's application as a function-local static, so it is built on first use,
// whichever file asks first.
OleTestProbe& TheProbe();

namespace {

constexpr GUID kLibid = MakeGuid(OLETEST_LIBID_TEXT);
constexpr IID kDispatchIID = MakeGuid(OLETEST_DISPATCH_IID_TEXT);
constexpr IID kEventsIID = MakeGuid(OLETEST_EVENTS_IID_TEXT);
constexpr DWORD kSafeOptions =
    INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

// The page address the container offers through its browser service, or "".
std::string PageAddress(IOleClientSite* site) {
    if (site == nullptr)
        return "";
    IServiceProvider* provider = nullptr;
    if (FAILED(site->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&provider))))
        return "";
    IWebBrowser2* browser = nullptr;
    std::string url;
    if (SUCCEEDED(provider->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2,
                                         reinterpret_cast<void**>(&browser)))) {
        BSTR location = nullptr;
        if (SUCCEEDED(browser->get_LocationURL(&location)))
            url = BstrToUtf8(location);
        // Runs after a failed call too, when location may still be null; SysFreeString accepts
        // null.
        SysFreeString(location);
        browser->Release();
    }
    provider->Release();
    return url;
}

} // namespace

IMPLEMENT_DYNCREATE(CTestCtrl, COleControl)

BEGIN_MESSAGE_MAP(CTestCtrl, COleControl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_MOVE()
ON_OLEVERB(AFX_IDS_VERB_PROPERTIES, OnProperties)
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CTestCtrl, COleControl)
DISP_PROPERTY_EX(CTestCtrl, "Text", GetText, SetText, VT_BSTR)
DISP_PROPERTY_EX(CTestCtrl, "Number", GetNumber, SetNumber, VT_I4)
DISP_PROPERTY_EX(CTestCtrl, "Port", GetPort, SetPort, VT_I4)
DISP_FUNCTION(CTestCtrl, "Join", Join, VT_BSTR, VTS_BSTR VTS_I4)
DISP_FUNCTION(CTestCtrl, "Reset", Reset, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CTestCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CTestCtrl, COleControl)
END_EVENT_MAP()

BEGIN_INTERFACE_MAP(CTestCtrl, COleControl)
INTERFACE_PART(CTestCtrl, IID_IObjectSafety, ObjSafe)
END_INTERFACE_MAP()

IMPLEMENT_OLECREATE_EX(CTestCtrl, OLETEST_PROGID, MakeGuid(OLETEST_CLSID_TEXT))
IMPLEMENT_OLETYPELIB(CTestCtrl, kLibid, 1, 0)
IMPLEMENT_OLECTLTYPE(CTestCtrl, IDS_OLETEST_CTRL, OLETEST_MISC_STATUS)

BEGIN_PROPPAGEIDS(CTestCtrl, 1)
PROPPAGEID(CTestPropPage::guid)
END_PROPPAGEIDS(CTestCtrl)

BOOL CTestCtrl::CTestCtrlFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister)
        return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
    return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID,
                                      IDS_OLETEST_CTRL, IDB_OLETEST_TOOLBOX,
                                      afxRegApartmentThreading, OLETEST_MISC_STATUS, kLibid, 1, 0);
}

CTestCtrl::CTestCtrl() {
    InitializeIIDs(&kDispatchIID, &kEventsIID);
}

// The order of the calls is the stored format: a stream holds no names, so Port, Text and Number
// must be read in the order they were written, and moving a line makes older streams unreadable.
// The last arguments are the defaults for values that a bag lacks.
void CTestCtrl::DoPropExchange(CPropExchange* pPX) {
    // Comes first because the version precedes the values in a stream and GetVersion below depends
    // on it.
    ExchangeVersion(pPX, 0x00010000);
    COleControl::DoPropExchange(pPX);
    if (pPX->IsLoading())
        TheProbe().loadedVersion = pPX->GetVersion();
    PX_Long(pPX, "Port", m_nPort, 80);
    PX_String(pPX, "Text", m_strText, "hello");
    PX_Long(pPX, "Number", m_nNumber, 7);
}

void CTestCtrl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&) {
    ++TheProbe().drawCalls;
    TheProbe().lastDrawBounds = rcBounds;
    pDC->FillSolidRect(&rcBounds, RGB(0x20, 0x40, 0x80));
}

LRESULT CTestCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Counted and still passed on to the base, so the message is observed and not swallowed.
    if (message == WM_OLETEST_RELAY)
        ++TheProbe().relayedMessages;
    return COleControl::WindowProc(message, wParam, lParam);
}

int CTestCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // An answer of -1 makes the window creation fail, so such a window is not counted.
    if (COleControl::OnCreate(lpCreateStruct) == -1)
        return -1;
    ++TheProbe().creates;
    const std::string url = PageAddress(GetClientSite());
    // Copies at most 255 characters; the last byte keeps the zero it has from the probe's reset
    // and ends the text.
    std::strncpy(TheProbe().locationUrl, url.c_str(), sizeof TheProbe().locationUrl - 1);
    return 0;
}

void CTestCtrl::OnDestroy() {
    COleControl::OnDestroy();
    ++TheProbe().destroys;
}

void CTestCtrl::OnMove(int x, int y) {
    COleControl::OnMove(x, y);
    ++TheProbe().moves;
    TheProbe().lastMove = POINT{x, y};
}

BSTR CTestCtrl::GetText() {
    // Makes a new BSTR, which the receiver has to free.
    return BstrFromUtf8(m_strText.str());
}

void CTestCtrl::SetText(LPCSTR lpszNewValue) {
    m_strText = lpszNewValue;
    // Sets the mark that IsDirty reports until a save clears it.
    SetModifiedFlag();
}

long CTestCtrl::GetNumber() {
    return m_nNumber;
}

void CTestCtrl::SetNumber(long nNewValue) {
    m_nNumber = nNewValue;
    SetModifiedFlag();
}

LONG CTestCtrl::GetPort() {
    return m_nPort;
}

void CTestCtrl::SetPort(LONG nNewValue) {
    m_nPort = nNewValue;
    SetModifiedFlag();
}

CString CTestCtrl::Join(LPCSTR lpszPrefix, LONG nCount) {
    CString joined;
    // The cast gives %d the int it expects. The prefix "n" with 5 gives "n5".
    joined.Format("%s%d", lpszPrefix, static_cast<int>(nCount));
    return joined;
}

void CTestCtrl::Reset() {
    // The base runs DoPropExchange for a reset, which brings back 80, "hello" and 7.
    OnResetState();
}

void CTestCtrl::AboutBox() {
    ++TheProbe().aboutBoxCalls;
}

HRESULT CTestCtrl::XObjSafe::GetInterfaceSafetyOptions(REFIID riid, DWORD* pdwSupportedOptions,
                                                       DWORD* pdwEnabledOptions) {
    // Finds the control, pThis, from this nested object and makes the module's own state current,
    // which the name recorded below lets a test check.
    METHOD_PROLOGUE_EX(CTestCtrl, ObjSafe)
    TheProbe().safetyControl = pThis->GetControllingUnknown();
    TheProbe().safetyModuleName = AfxGetModuleState()->moduleName;
    IUnknown* unknown = nullptr;
    // The query only tests whether the control offers riid, so the reference it yields is given
    // back at once.
    const HRESULT hr = pThis->ExternalQueryInterface(riid, reinterpret_cast<void**>(&unknown));
    if (unknown != nullptr)
        unknown->Release();
    *pdwSupportedOptions = kSafeOptions;
    *pdwEnabledOptions = kSafeOptions;
    return SUCCEEDED(hr) ? S_OK : E_NOINTERFACE;
}

HRESULT CTestCtrl::XObjSafe::SetInterfaceSafetyOptions(REFIID riid, DWORD dwOptionSetMask,
                                                       DWORD dwEnabledOptions) {
    METHOD_PROLOGUE_EX(CTestCtrl, ObjSafe)
    IUnknown* unknown = nullptr;
    if (FAILED(pThis->ExternalQueryInterface(riid, reinterpret_cast<void**>(&unknown))))
        return E_NOINTERFACE;
    unknown->Release();
    // Refuses a mask bit outside kSafeOptions, and also a masked option that the caller wants off,
    // because the control reports both as fixed on. A mask of both with only one enabled gives
    // E_FAIL, while a mask of zero passes.
    if ((dwOptionSetMask & ~kSafeOptions) != 0 || (dwOptionSetMask & ~dwEnabledOptions) != 0)
        return E_FAIL;
    return S_OK;
}
