// Common ground of the control tests: NALVWEB.OCX and the video viewer module registered in a
// registry file of the test's own, a headless display with a frame to host the control in, a
// name service of the test's making, and the container's side of an embedded control: a client
// site offering the browser service with a page address of the test's choosing, a property bag
// with the page's params that records what is asked of it, and in-place activation.
#pragma once

#include "control/nalvweb_dispids.h"
#include "control/nalvweb_ids.h"
#include "platform/afx/afxwin.h"
#include "platform/com/client_site.h"
#include "platform/com/dispatch.h"
#include "platform/com/ole_object.h"
#include "platform/com/property_bag.h"
#include "platform/com/service_provider.h"
#include "platform/com/variant.h"
#include "platform/com/web_browser.h"
#include "platform/sys/thread.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ctltest {

inline constexpr int kPanelWidth = 929;
inline constexpr int kPanelHeight = 576;

std::string ControlModulePath();
std::string ViewerModulePath();

// The lines of a text file, oldest first; none when it is missing.
std::vector<std::string> ReadLines(const std::string& path);

// A VARIANT that clears itself.
struct Variant : VARIANT {
    Variant() { VariantInit(this); }
    explicit Variant(LONG value);
    explicit Variant(const char* text);
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(this); }
    std::string Text() const;
};

// A client site that lives on the test's stack and only counts references. With a page address
// it offers the browser service; without one it has no service provider at all.
class TestSite : public IOleClientSite, public IServiceProvider, public IWebBrowser2 {
public:
    explicit TestSite(std::optional<std::string> pageUrl) : m_pageUrl(std::move(pageUrl)) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    HRESULT QueryService(REFGUID guidService, REFIID riid, void** ppv) override;
    HRESULT get_LocationURL(BSTR* pbstrLocationURL) override;

    int refs = 0;

private:
    std::optional<std::string> m_pageUrl;
};

// A property bag that keeps values by name, as text or number, and records every call in order:
// "Read NAME" and "Write NAME=VALUE".
class RecordingBag : public IPropertyBag {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) override;
    HRESULT Write(LPCOLESTR pszPropName, VARIANT* pVar) override;

    void Set(const std::string& name, LONG value) { stored[name] = Stored{true, value, {}}; }
    void Set(const std::string& name, const std::string& text) {
        stored[name] = Stored{false, 0, text};
    }

    struct Stored {
        bool isNumber;
        LONG number;
        std::string text;
    };
    std::vector<std::string> calls;
    std::map<std::string, Stored> stored;
};

// Host names the control may look up while a test runs: names of the test's own, "*.invalid"
// and anything else not found. A name can be made to hang until Unblock.
class TestNames {
public:
    static void Install();
    static void Uninstall();
    static void Add(const std::string& name, const char* dotted);
    static void Block(const std::string& name);
    static void Unblock();
    // How many lookups of name have begun.
    static int Lookups(const std::string& name);
};

// One control as a page embeds it: made by class id, given its site, loaded from its params
// and activated in place in a window of the test.
class EmbeddedControl {
public:
    explicit EmbeddedControl(std::optional<std::string> pageUrl) : m_site(std::move(pageUrl)) {}
    ~EmbeddedControl();
    EmbeddedControl(const EmbeddedControl&) = delete;
    EmbeddedControl& operator=(const EmbeddedControl&) = delete;

    // Makes, loads and activates the control as a child of parent at (0, 0)-(929, 576):
    // DoVerb's result, or the first failure before it (with a test failure).
    HRESULT Embed(RecordingBag& params, HWND parent);
    // The control's window; null when it has none.
    HWND Window() const;
    // The panel view's child with that identifier (a panel button), or null.
    HWND PanelChild(int id) const;

    LONG Number(DISPID dispid) const;
    std::string Text(DISPID dispid) const;
    HRESULT Put(DISPID dispid, const Variant& value) const;

    // Ends the in-place activation: the window goes, and with it the worker.
    void Deactivate();
    // Lets go of the test's reference.
    void Release();

    IUnknown* Unknown() const { return m_control; }
    // Another interface of the control, with a reference; null with a test failure.
    template <class I>
    I* As(REFIID iid) const {
        I* other = nullptr;
        EXPECT_EQ(m_control->QueryInterface(iid, reinterpret_cast<void**>(&other)), S_OK);
        return other;
    }

    TestSite& Site() { return m_site; }

private:
    TestSite m_site;
    IUnknown* m_control = nullptr;
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Handles every message waiting for this thread.
    static void Pump();
    // Pumps until pred holds, for at most about five seconds; the last answer.
    template <class Pred>
    static bool PumpUntil(Pred pred);
    // A press and release at the centre of the window, then the messages that follow.
    static void Click(HWND hWnd);

    // The message boxes shown since the test began, "caption: text".
    std::vector<std::string> MessageBoxes() const;
    std::vector<std::string> ViewerLog() const { return ReadLines(m_viewerLog); }

    // Switches the user's browser proxy on with that ProxyServer text.
    void SetBrowserProxy(const std::string& proxyServer);
    // The module's answer to DllCanUnloadNow.
    static HRESULT CanUnload();

    std::string m_folder;
    std::string m_viewerLog;
    int m_firstMessageBox = 0;
    CWnd m_frame;
};

bool PumpOnce();

template <class Pred>
bool ControlTest::PumpUntil(Pred pred) {
    for (int i = 0; i < 5000; ++i) {
        if (pred())
            return true;
        if (!PumpOnce())
            Sleep(1);
    }
    return pred();
}

} // namespace ctltest
