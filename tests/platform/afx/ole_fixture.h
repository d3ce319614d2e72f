// The control tests' common ground: a registry file of their own with OLETEST.OCX registered in
// it, a headless display, the module's probe, and the container-side objects a control meets
// (a client site, a recording property bag and self-clearing VARIANTs, shared with the tests of
// the real control).
#pragma once

#include "platform/afx/afxctl.h"
#include "platform/com/class_object.h"
#include "platform/com/object_safety.h"
#include "platform/com/service_provider.h"
#include "platform/com/web_browser.h"
#include "platform/win/display.h"
#include "tests/platform/afx/ole_module/ole_module_ids.h"
#include "tests/platform/afx/ole_module/ole_probe.h"
#include "tests/support/display_test.h"
#include "tests/support/recording_bag.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_site.h"
#include "tests/support/variant.h"

#include <gtest/gtest.h>

#include <string>

inline constexpr CLSID kTestCtrlClsid = MakeGuid(OLETEST_CLSID_TEXT);
inline constexpr CLSID kTestPageClsid = MakeGuid(OLETEST_PAGE_CLSID_TEXT);
inline constexpr CLSID kUnknownClsid = MakeGuid(OLETEST_UNKNOWN_CLSID_TEXT);
inline constexpr GUID kTestLibid = MakeGuid(OLETEST_LIBID_TEXT);
inline constexpr IID kTestDispatchIID = MakeGuid(OLETEST_DISPATCH_IID_TEXT);

// The module file, as the registry names it.
std::string OleTestModulePath();

using nalvtest::RecordingBag;
using nalvtest::TestSite;
using nalvtest::Variant;

class OleTest : public nalvtest::DisplayTest {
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
    static HRESULT CanUnload();

    // The display SetUp opens.
    DisplayKind m_displayKind = DISPLAY_HEADLESS;
    nalvtest::ScratchFolder m_folder;
    OleTestProbe* m_probe = nullptr;
    // A visible top-level framework window to host controls in.
    CWnd m_frame;
};
