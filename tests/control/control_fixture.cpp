#include "tests/control/control_fixture.h"

#include "platform/com/class_object.h"
#include "platform/com/dispatch_call.h"
#include "platform/com/ole_in_place_object.h"
#include "platform/com/ole_object.h"
#include "platform/com/persist_property_bag.h"
#include "platform/com/server_exports.h"
#include "platform/com/server_module.h"
#include "platform/reg/registry.h"
#include "platform/sys/host_lookup.h"
#include "platform/sys/thread.h"
#include "platform/win/display.h"

#include <arpa/inet.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace ctltest {

namespace {

constexpr const char* kInternetSettings =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

struct NameTable {
    std::mutex lock;
    std::condition_variable unblocked;
    std::map<std::string, in_addr> names;
    std::map<std::string, int> lookups;
    std::string blocked;
};

NameTable& Names() {
    static NameTable table;
    return table;
}

bool Resolve(const char* name, in_addr* address) {
    NameTable& table = Names();
    std::unique_lock<std::mutex> hold(table.lock);
    ++table.lookups[name];
    table.unblocked.wait(hold, [&] { return table.blocked != name; });
    const auto found = table.names.find(name);
    if (found == table.names.end())
        return false;
    *address = found->second;
    return true;
}

} // namespace

std::string ControlModulePath() {
    return std::filesystem::canonical(NALVWEB_OCX_PATH).string();
}

std::string ViewerModulePath() {
    return std::filesystem::canonical(K7TZ_VIEWER_PATH).string();
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

Variant::Variant(LONG value) : Variant() {
    vt = VT_I4;
    lVal = value;
}

Variant::Variant(const char* text) : Variant() {
    vt = VT_BSTR;
    bstrVal = BstrFromUtf8(text);
}

std::string Variant::Text() const {
    return vt == VT_BSTR ? BstrToUtf8(bstrVal) : std::string();
}

HRESULT TestSite::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
        *ppv = static_cast<IOleClientSite*>(this);
    } else if (riid == IID_IServiceProvider && m_pageUrl) {
        *ppv = static_cast<IServiceProvider*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

HRESULT TestSite::QueryService(REFGUID guidService, REFIID riid, void** ppv) {
    *ppv = nullptr;
    if (!(guidService == SID_SWebBrowserApp) || !(riid == IID_IWebBrowser2))
        return E_NOINTERFACE;
    *ppv = static_cast<IWebBrowser2*>(this);
    AddRef();
    return S_OK;
}

HRESULT TestSite::get_LocationURL(BSTR* pbstrLocationURL) {
    *pbstrLocationURL = BstrFromUtf8(m_pageUrl.value_or(""));
    return S_OK;
}

HRESULT RecordingBag::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IPropertyBag) {
        *ppv = static_cast<IPropertyBag*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT RecordingBag::Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog*) {
    const std::string name = BstrToUtf8(const_cast<BSTR>(pszPropName));
    calls.push_back("Read " + name);
    const auto found = stored.find(name);
    if (found == stored.end())
        return E_INVALIDARG;
    const VARTYPE wanted = pVar->vt;
    Variant held;
    if (found->second.isNumber) {
        held.vt = VT_I4;
        held.lVal = found->second.number;
    } else {
        held.vt = VT_BSTR;
        held.bstrVal = BstrFromUtf8(found->second.text);
    }
    VariantInit(pVar);
    if (wanted == VT_EMPTY)
        return VariantCopy(pVar, &held);
    return VariantChangeType(pVar, &held, 0, wanted);
}

HRESULT RecordingBag::Write(LPCOLESTR pszPropName, VARIANT* pVar) {
    const std::string name = BstrToUtf8(const_cast<BSTR>(pszPropName));
    if (pVar->vt == VT_I4) {
        Set(name, pVar->lVal);
        calls.push_back("Write " + name + "=" + std::to_string(pVar->lVal));
    } else if (pVar->vt == VT_BSTR) {
        Set(name, BstrToUtf8(pVar->bstrVal));
        calls.push_back("Write " + name + "=" + BstrToUtf8(pVar->bstrVal));
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

void TestNames::Install() {
    winsock::SetHostResolver(&Resolve);
}

void TestNames::Uninstall() {
    winsock::SetHostResolver(nullptr);
    Unblock();
    std::lock_guard<std::mutex> hold(Names().lock);
    Names().names.clear();
    Names().lookups.clear();
}

void TestNames::Add(const std::string& name, const char* dotted) {
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    std::lock_guard<std::mutex> hold(Names().lock);
    Names().names[name] = address;
}

void TestNames::Block(const std::string& name) {
    std::lock_guard<std::mutex> hold(Names().lock);
    Names().blocked = name;
}

void TestNames::Unblock() {
    std::lock_guard<std::mutex> hold(Names().lock);
    Names().blocked.clear();
    Names().unblocked.notify_all();
}

int TestNames::Lookups(const std::string& name) {
    std::lock_guard<std::mutex> hold(Names().lock);
    const auto found = Names().lookups.find(name);
    return found == Names().lookups.end() ? 0 : found->second;
}

EmbeddedControl::~EmbeddedControl() {
    Release();
}

HRESULT EmbeddedControl::Embed(RecordingBag& params, HWND parent) {
    HRESULT hr = CoCreateInstance(CLSID_NALVWEBCtrl, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  reinterpret_cast<void**>(&m_control));
    EXPECT_EQ(hr, S_OK);
    if (FAILED(hr))
        return hr;
    // The control asks for its site first (OLEMISC_SETCLIENTSITEFIRST), then its params.
    IOleObject* object = As<IOleObject>(IID_IOleObject);
    IPersistPropertyBag* persist = As<IPersistPropertyBag>(IID_IPersistPropertyBag);
    hr = object->SetClientSite(&m_site);
    EXPECT_EQ(hr, S_OK);
    if (SUCCEEDED(hr)) {
        hr = persist->Load(&params, nullptr);
        EXPECT_EQ(hr, S_OK);
    }
    if (SUCCEEDED(hr)) {
        const RECT rect{0, 0, kPanelWidth, kPanelHeight};
        hr = object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &m_site, 0, parent, &rect);
    }
    persist->Release();
    object->Release();
    return hr;
}

HWND EmbeddedControl::Window() const {
    if (m_control == nullptr)
        return nullptr;
    IOleInPlaceObject* inPlace = As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    HWND hWnd = nullptr;
    inPlace->GetWindow(&hWnd);
    inPlace->Release();
    return hWnd;
}

HWND EmbeddedControl::PanelChild(int id) const {
    const HWND control = Window();
    const HWND view = control != nullptr ? GetDlgItem(control, 0xE900) : nullptr;
    return view != nullptr ? GetDlgItem(view, id) : nullptr;
}

LONG EmbeddedControl::Number(DISPID dispid) const {
    IDispatch* dispatch = As<IDispatch>(IID_IDispatch);
    Variant value;
    EXPECT_EQ(DispatchPropertyGet(dispatch, dispid, &value), S_OK);
    dispatch->Release();
    EXPECT_EQ(value.vt, VT_I4);
    return value.lVal;
}

std::string EmbeddedControl::Text(DISPID dispid) const {
    IDispatch* dispatch = As<IDispatch>(IID_IDispatch);
    Variant value;
    EXPECT_EQ(DispatchPropertyGet(dispatch, dispid, &value), S_OK);
    dispatch->Release();
    EXPECT_EQ(value.vt, VT_BSTR);
    return value.Text();
}

HRESULT EmbeddedControl::Put(DISPID dispid, const Variant& value) const {
    IDispatch* dispatch = As<IDispatch>(IID_IDispatch);
    const HRESULT hr = DispatchPropertyPut(dispatch, dispid, value);
    dispatch->Release();
    return hr;
}

void EmbeddedControl::Deactivate() {
    if (m_control == nullptr)
        return;
    IOleInPlaceObject* inPlace = As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    inPlace->Release();
}

void EmbeddedControl::Release() {
    if (m_control != nullptr)
        m_control->Release();
    m_control = nullptr;
}

bool PumpOnce() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void ControlTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nalvctl-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    m_viewerLog = m_folder + "/viewer.log";
    setenv("NALVWEB_REGISTRY", (m_folder + "/registry.reg").c_str(), 1);
    setenv("NALVWEB_VIEWER_LOG", m_viewerLog.c_str(), 1);
    setenv("NALVWEB_PICTURES", (m_folder + "/pictures").c_str(), 1);
    TestNames::Install();
    ASSERT_EQ(ServerModuleRegister(ViewerModulePath().c_str()), S_OK);
    ASSERT_EQ(ServerModuleRegister(ControlModulePath().c_str()), S_OK);

    const DisplayOptions headless{DISPLAY_HEADLESS, 0};
    DisplayOpen(&headless);
    while (DisplayMessageBoxText(m_firstMessageBox) != nullptr)
        ++m_firstMessageBox;
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, 0, 0, kPanelWidth + 40,
                                 kPanelHeight + 40, nullptr, nullptr));
    DisplaySetFocus(m_frame.m_hWnd);
    Pump();
}

void ControlTest::TearDown() {
    m_frame.DestroyWindow();
    Pump();
    TestNames::Uninstall();
    unsetenv("NALVWEB_PICTURES");
    unsetenv("NALVWEB_VIEWER_LOG");
    unsetenv("NALVWEB_REGISTRY");
    std::filesystem::remove_all(m_folder);
}

void ControlTest::Pump() {
    // Bounded, so a window that keeps asking for paints fails the test instead of hanging it.
    for (int i = 0; i < 10000 && PumpOnce(); ++i) {
    }
}

void ControlTest::Click(HWND hWnd) {
    RECT rect{};
    GetWindowRect(hWnd, &rect);
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    DisplayMouseMove(centre);
    Pump();
    DisplayMouseDown(centre);
    Pump();
    DisplayMouseUp(centre);
    Pump();
}

std::vector<std::string> ControlTest::MessageBoxes() const {
    std::vector<std::string> boxes;
    for (int i = m_firstMessageBox; DisplayMessageBoxText(i) != nullptr; ++i)
        boxes.emplace_back(DisplayMessageBoxText(i));
    return boxes;
}

void ControlTest::SetBrowserProxy(const std::string& proxyServer) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kInternetSettings, 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD enable = 1;
    EXPECT_EQ(RegSetValueExA(key, "ProxyEnable", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&enable), sizeof enable),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "ProxyServer", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(proxyServer.c_str()),
                             static_cast<DWORD>(proxyServer.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

HRESULT ControlTest::CanUnload() {
    ServerModule* module = nullptr;
    if (FAILED(ServerModuleAcquire(ControlModulePath().c_str(), &module)))
        return E_FAIL;
    auto canUnload =
        reinterpret_cast<LPFNCANUNLOADNOW>(ServerModuleSymbol(module, "DllCanUnloadNow"));
    const HRESULT hr = canUnload != nullptr ? canUnload() : E_FAIL;
    ServerModuleRelease(module);
    return hr;
}

} // namespace ctltest
