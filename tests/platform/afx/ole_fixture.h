// The control tests' common ground: a registry file of their own with OLETEST.OCX registered in
// it, a headless display, the module's probe, and the container-side objects a control meets:
// a client site that offers the browser service, a property bag that records what is asked of
// it, and a VARIANT that clears itself.
#pragma once

#include "platform/afx/afxctl.h"
#include "platform/com/class_object.h"
#include "platform/com/object_safety.h"
#include "platform/com/service_provider.h"
#include "platform/com/web_browser.h"
#include "platform/win/display.h"
#include "tests/platform/afx/ole_module/ole_module_ids.h"
#include "tests/platform/afx/ole_module/ole_probe.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

inline constexpr CLSID kTestCtrlClsid = MakeGuid(OLETEST_CLSID_TEXT);
inline constexpr CLSID kTestPageClsid = MakeGuid(OLETEST_PAGE_CLSID_TEXT);
inline constexpr CLSID kUnknownClsid = MakeGuid(OLETEST_UNKNOWN_CLSID_TEXT);
inline constexpr GUID kTestLibid = MakeGuid(OLETEST_LIBID_TEXT);
inline constexpr IID kTestDispatchIID = MakeGuid(OLETEST_DISPATCH_IID_TEXT);

// The module file, as the registry names it.
std::string OleTestModulePath();

// A VARIANT that clears itself.
struct Variant : VARIANT {
    Variant() { VariantInit(this); }
    explicit Variant(LONG value) : Variant() {
        vt = VT_I4;
        lVal = value;
    }
    explicit Variant(const char* text) : Variant() {
        vt = VT_BSTR;
        bstrVal = BstrFromUtf8(text);
    }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(this); }
    std::string text() const { return BstrToUtf8(bstrVal); }
};

// A client site on the stack that offers the browser service with a fixed page address. It
// only counts references; the test owns it.
class TestSite : public IOleClientSite, public IServiceProvider, public IWebBrowser2 {
public:
    explicit TestSite(const char* url) : m_url(url) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    HRESULT QueryService(REFGUID guidService, REFIID riid, void** ppv) override;
    HRESULT get_LocationURL(BSTR* pbstrLocationURL) override;

    int refs = 0;

private:
    std::string m_url;
};

// A property bag that keeps values by name and records every call in order: "Read NAME" and
// "Write NAME=VALUE". With answerAsStored it answers reads in the type it stores, whatever was
// asked, as a careless container would.
class RecordingBag : public IPropertyBag {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) override;
    HRESULT Write(LPCOLESTR pszPropName, VARIANT* pVar) override;

    void Set(const std::string& name, LONG value);
    void Set(const std::string& name, const char* text);

    std::vector<std::string> calls;
    std::map<std::string, std::string> stored; // name -> "I4:80" or "BSTR:text"
    bool answerAsStored = false;
};

class OleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new control (one reference) as interface iid, or null with a test failure.
    template <class I>
    I* NewControl(REFIID iid) {
        I* object = nullptr;
        EXPECT_EQ(CoCreateInstance(kTestCtrlClsid, nullptr, CLSCTX_INPROC_SERVER, iid,
                                   reinterpret_cast<void**>(&object)),
                  S_OK);
        return object;
    }
    // Another interface of object, with a reference; null with a test failure.
    template <class I>
    static I* As(IUnknown* object, REFIID iid) {
        I* other = nullptr;
        EXPECT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(&other)), S_OK);
        return other;
    }

    // The module's answer to DllCanUnloadNow.
    HRESULT CanUnload() const;
    // Handles every message waiting for this thread.
    static void Pump();

    // The display SetUp opens.
    DisplayKind m_displayKind = DISPLAY_HEADLESS;
    std::string m_folder;
    OleTestProbe* m_probe = nullptr;
    // A visible top-level framework window to host controls in.
    CWnd m_frame;
};
