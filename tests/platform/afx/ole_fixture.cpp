#include "tests/platform/afx/ole_fixture.h"

#include "platform/com/server_exports.h"
#include "platform/com/server_module.h"
#include "platform/win/display.h"

#include <cstdlib>
#include <filesystem>

std::string OleTestModulePath() {
    return std::filesystem::canonical(OLETEST_MODULE_PATH).string();
}

HRESULT TestSite::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *ppv = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IServiceProvider)
        *ppv = static_cast<IServiceProvider*>(this);
    else {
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
    *pbstrLocationURL = BstrFromUtf8(m_url);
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
    const std::string& value = found->second;
    const VARTYPE wanted = pVar->vt;
    Variant held;
    if (value.rfind("I4:", 0) == 0) {
        held.vt = VT_I4;
        held.lVal = std::atoi(value.c_str() + 3);
    } else {
        held.vt = VT_BSTR;
        held.bstrVal = BstrFromUtf8(value.substr(5));
    }
    VariantInit(pVar);
    if (answerAsStored || wanted == VT_EMPTY)
        return VariantCopy(pVar, &held);
    return VariantChangeType(pVar, &held, 0, wanted);
}

HRESULT RecordingBag::Write(LPCOLESTR pszPropName, VARIANT* pVar) {
    const std::string name = BstrToUtf8(const_cast<BSTR>(pszPropName));
    std::string value;
    if (pVar->vt == VT_I4)
        value = "I4:" + std::to_string(pVar->lVal);
    else if (pVar->vt == VT_BSTR)
        value = "BSTR:" + BstrToUtf8(pVar->bstrVal);
    else
        return DISP_E_TYPEMISMATCH;
    calls.push_back("Write " + name + "=" + value.substr(value.find(':') + 1));
    stored[name] = value;
    return S_OK;
}

void RecordingBag::Set(const std::string& name, LONG value) {
    stored[name] = "I4:" + std::to_string(value);
}

void RecordingBag::Set(const std::string& name, const char* text) {
    stored[name] = std::string("BSTR:") + text;
}

void OleTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nalvole-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    setenv("NALVWEB_REGISTRY", (m_folder + "/registry.reg").c_str(), 1);
    setenv("OLETEST_EXIT_LOG", (m_folder + "/exit.log").c_str(), 1);
    const DisplayOptions display{m_displayKind, 0};
    ASSERT_EQ(DisplayOpen(&display), m_displayKind);
    AfxEnableControlContainer();

    const std::string path = OleTestModulePath();
    ASSERT_EQ(ServerModuleRegister(path.c_str()), S_OK);
    ServerModule* module = nullptr;
    ASSERT_EQ(ServerModuleAcquire(path.c_str(), &module), S_OK);
    auto getProbe =
        reinterpret_cast<LPFNOLETESTGETPROBE>(ServerModuleSymbol(module, "OleTestGetProbe"));
    ServerModuleRelease(module);
    ASSERT_NE(getProbe, nullptr);
    m_probe = getProbe();
    // What the module recorded as it started stays; the rest starts afresh for each test.
    OleTestProbe fresh{};
    fresh.initInstanceCalls = m_probe->initInstanceCalls;
    fresh.initModuleName = m_probe->initModuleName;
    *m_probe = fresh;
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr));
    Pump();
}

void OleTest::TearDown() {
    m_frame.DestroyWindow();
    Pump();
    unsetenv("OLETEST_EXIT_LOG");
    unsetenv("NALVWEB_REGISTRY");
    std::filesystem::remove_all(m_folder);
}

HRESULT OleTest::CanUnload() const {
    ServerModule* module = nullptr;
    const std::string path = OleTestModulePath();
    if (FAILED(ServerModuleAcquire(path.c_str(), &module)))
        return E_FAIL;
    auto canUnload =
        reinterpret_cast<LPFNCANUNLOADNOW>(ServerModuleSymbol(module, "DllCanUnloadNow"));
    const HRESULT hr = canUnload != nullptr ? canUnload() : E_FAIL;
    ServerModuleRelease(module);
    return hr;
}

void OleTest::Pump() {
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
