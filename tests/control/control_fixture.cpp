/*
 * Hosts the control for a test as a container would. SetUp first points the registry, viewer log
 * and pictures at a scratch folder, then installs the test's resolver, registers both modules and
 * opens a frame on a headless display. Embed depends on that registration, as it makes the control
 * by class id; the property helpers then borrow an interface for one call and release it. Host
 * lookups end in Resolve, which shares one locked table with the TestNames calls, so a test can
 * hold a lookup in another thread and let it go.
 */
#include "tests/control/control_fixture.h"

#include "platform/com/class_object.h"
#include "platform/com/dispatch_call.h"
#include "platform/com/ole_in_place_object.h"
#include "platform/com/ole_object.h"
#include "platform/com/persist_property_bag.h"
#include "platform/com/server_module.h"
#include "platform/reg/registry.h"
#include "platform/sys/host_lookup.h"
#include "platform/win/display.h"

#include "tests/support/server_module_probe.h"

#include <arpa/inet.h>

#include <condition_variable>
#include <filesystem>
#include <map>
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

// The resolver is a plain function with no context argument, so the table is one static for the
// process, built on first use.
NameTable& Names() {
    static NameTable table;
    return table;
}

bool Resolve(const char* name, in_addr* address) {
    NameTable& table = Names();
    std::unique_lock<std::mutex> hold(table.lock);
    // Counted before the wait, so a test can see that a lookup has begun while it still hangs.
    ++table.lookups[name];
    // The wait gives up the lock, so other names resolve and Unblock can get in. The table is
    // searched afterwards, so an address added in the meantime counts.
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

void TestNames::Install() {
    winsock::SetHostResolver(&Resolve);
}

void TestNames::Uninstall() {
    winsock::SetHostResolver(nullptr);
    // Lets go of lookups that still hang. It must run before the lock is taken below, since
    // Unblock locks the same mutex and would deadlock.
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
    // Runs before the members are destroyed, so m_site still exists while the control is released.
    Release();
}

// m_control is overwritten here, so embed once per object or call Release in between. After a
// failed step the later ones are skipped, both borrowed interfaces are still released, and
// m_control is kept for the destructor.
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
        // Not checked with EXPECT: whether activation succeeded is for the caller to judge from
        // the result.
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
    // GetDlgItem looks among direct children, so the way goes through the view; a button inside a
    // nested panel needs one more step from that panel.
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

void ControlTest::SetUp() {
    ASSERT_TRUE(m_folder.Make("nalvctl"));
    // Exported before the modules register, because registration writes to the registry this
    // variable selects.
    m_folder.Export("NALVWEB_REGISTRY", "registry.reg");
    m_viewerLog = m_folder.Export("NALVWEB_VIEWER_LOG", "viewer.log");
    m_folder.Export("NALVWEB_PICTURES", "pictures");
    TestNames::Install();
    ASSERT_EQ(ServerModuleRegister(ViewerModulePath().c_str()), S_OK);
    ASSERT_EQ(ServerModuleRegister(ControlModulePath().c_str()), S_OK);

    const DisplayOptions headless{DISPLAY_HEADLESS, 0};
    DisplayOpen(&headless);
    // The display may still hold boxes from earlier tests in the process. With two already there,
    // indexes 0 and 1 are passed over and MessageBoxes starts at 2.
    while (DisplayMessageBoxText(m_firstMessageBox) != nullptr)
        ++m_firstMessageBox;
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, 0, 0, kPanelWidth + 40,
                                 kPanelHeight + 40, nullptr, nullptr));
    DisplaySetFocus(m_frame.m_hWnd);
    Pump();
}

void ControlTest::TearDown() {
    // The window goes and its messages are pumped while the resolver and the scratch folder are
    // still in place; the folder is removed last.
    m_frame.DestroyWindow();
    Pump();
    TestNames::Uninstall();
    m_folder.Remove();
}

void ControlTest::Click(HWND hWnd) {
    RECT client{};
    GetClientRect(hWnd, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its size: 929 by 576 gives the
    // point 464, 288.
    const int x = client.right / 2;
    const int y = client.bottom / 2;
    MoveTo(hWnd, x, y);
    Press(hWnd, x, y);
    Release(hWnd, x, y);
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
    // The size counts the terminating zero: a text of 10 characters is stored as 11 bytes.
    EXPECT_EQ(RegSetValueExA(key, "ProxyServer", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(proxyServer.c_str()),
                             static_cast<DWORD>(proxyServer.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

HRESULT ControlTest::CanUnload() {
    return nalvtest::ModuleCanUnloadNow(ControlModulePath());
}

RecordingBag LoopbackDvrParams(int port) {
    RecordingBag params;
    params.Set("strIpAddr", "127.0.0.1");
    params.Set("iHttpPort", port);
    params.Set("strUserID", "admin");
    params.Set("strUserPWD", "1234");
    return params;
}

} // namespace ctltest
