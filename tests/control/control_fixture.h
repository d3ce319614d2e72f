// Common ground of the control tests: NALVWEB.OCX and the video viewer module registered in a
// registry file of the test's own, a headless display with a frame to host the control in, a
// name service of the test's making, and the container's side of an embedded control: a client
// site offering the browser service with a page address of the test's choosing, a property bag
// with the page's params that records what is asked of it, and in-place activation.
#pragma once

#include "control/nalvweb_dispids.h"
#include "control/nalvweb_ids.h"
#include "platform/afx/afxwin.h"
#include "platform/com/dispatch.h"
#include "platform/com/ole_object.h"

#include "tests/support/display_test.h"
#include "tests/support/read_lines.h"
#include "tests/support/recording_bag.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_site.h"
#include "tests/support/variant.h"
#include "tests/support/viewer_module.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ctltest {

inline constexpr int kPanelWidth = 929;
inline constexpr int kPanelHeight = 576;

using nalvtest::ReadLines;
using nalvtest::RecordingBag;
using nalvtest::TestSite;
using nalvtest::Variant;
using nalvtest::ViewerModulePath;

std::string ControlModulePath();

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

// The params of a page whose DVR listens on the loopback at port, with the account admin/1234.
RecordingBag LoopbackDvrParams(int port);

class ControlTest : public nalvtest::DisplayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A press and release at the centre of the window, then the messages that follow.
    static void Click(HWND hWnd);

    // The message boxes shown since the test began, "caption: text".
    std::vector<std::string> MessageBoxes() const;
    std::vector<std::string> ViewerLog() const { return ReadLines(m_viewerLog); }

    // Switches the user's browser proxy on with that ProxyServer text.
    void SetBrowserProxy(const std::string& proxyServer);
    // The module's answer to DllCanUnloadNow.
    static HRESULT CanUnload();

    nalvtest::ScratchFolder m_folder;
    std::string m_viewerLog;
    int m_firstMessageBox = 0;
    CWnd m_frame;
};

} // namespace ctltest
