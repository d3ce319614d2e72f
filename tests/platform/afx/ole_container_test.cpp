/*
 * Hosts a test control inside a framework window wrapper and checks the container side: creation,
 * access by dispatch id, teardown and failure. Each test creates the control through one helper
 * and then looks at the wrapper, the real child window and the counters the control keeps in the
 * shared probe. CanUnload serves as the leak check, as it answers S_FALSE while a control is still
 * held and S_OK once it has been released.
 */
#include "tests/platform/afx/ole_fixture.h"

namespace {

constexpr UINT kViewerId = 6000;

// A window wrapper of a hosted control, as the panel wraps its viewer.
class CHostedCtrl : public CWnd {};

class OleContainerTest : public OleTest {
protected:
    // Uses the same place and identifier each time, so tests can look for the child by kViewerId.
    // The rectangle makes it 100 x 60. Returns FALSE when hosting fails.
    BOOL Create(CHostedCtrl& host, REFCLSID clsid, CWnd* parent) {
        return host.CreateControl(clsid, "", WS_CHILD | WS_VISIBLE, CRect(12, 12, 112, 72), parent,
                                  kViewerId);
    }
};

TEST_F(OleContainerTest, CreateControlHostsTheControlAsAChildWithItsIdentifier) {
    CHostedCtrl host;
    ASSERT_TRUE(Create(host, kTestCtrlClsid, &m_frame));
    ASSERT_NE(host.m_hWnd, nullptr);
    EXPECT_EQ(::GetDlgItem(m_frame.m_hWnd, kViewerId), host.m_hWnd);
    EXPECT_EQ(host.GetDlgCtrlID(), static_cast<int>(kViewerId));
    CWnd* item = m_frame.GetDlgItem(kViewerId);
    ASSERT_NE(item, nullptr) << "the control's own framework window";
    EXPECT_EQ(item->m_hWnd, host.m_hWnd);
    RECT inFrame{};
    host.GetWindowRect(&inFrame);
    // GetWindowRect gives screen coordinates, which must be mapped into the frame before they
    // compare with the rectangle given at creation.
    m_frame.ScreenToClient(&inFrame);
    EXPECT_EQ(CRect(inFrame), CRect(12, 12, 112, 72));
    EXPECT_TRUE(host.IsWindowVisible());
    host.ShowWindow(SW_HIDE);
    EXPECT_FALSE(host.IsWindowVisible());
    EXPECT_NE(host.GetControlUnknown(), nullptr);
    EXPECT_EQ(m_probe->creates, 1);
    EXPECT_STREQ(m_probe->locationUrl, "") << "the framework's site offers no browser";
}

TEST_F(OleContainerTest, PropertiesAndMethodsReachTheControlByDispatchId) {
    CHostedCtrl host;
    ASSERT_TRUE(Create(host, kTestCtrlClsid, &m_frame));
    long port = 0;
    EXPECT_EQ(host.GetProperty(DISPID_OLETEST_PORT, VT_I4, &port), S_OK);
    EXPECT_EQ(port, 80) << "a control made without persisted state starts at its defaults";
    EXPECT_EQ(host.SetProperty(DISPID_OLETEST_PORT, VT_I4, 8000L), S_OK);
    // The second read goes into a LONG where the first used a long. The two can differ in width,
    // and VT_I4 must fill both correctly.
    LONG port32 = 0;
    EXPECT_EQ(host.GetProperty(DISPID_OLETEST_PORT, VT_I4, &port32), S_OK);
    EXPECT_EQ(port32, 8000);

    EXPECT_EQ(host.SetProperty(DISPID_OLETEST_TEXT, VT_BSTR, CString("cam1")), S_OK);
    CString text;
    EXPECT_EQ(host.GetProperty(DISPID_OLETEST_TEXT, VT_BSTR, &text), S_OK);
    EXPECT_EQ(text, "cam1");
    EXPECT_EQ(host.SetProperty(DISPID_OLETEST_TEXT, VT_BSTR, 5), S_OK) << "converted to text";
    EXPECT_EQ(host.GetProperty(DISPID_OLETEST_TEXT, VT_BSTR, &text), S_OK);
    EXPECT_EQ(text, "5");

    CString joined;
    // The two VTS strings are adjacent literals that join into one description, a byte for each
    // argument. They tell the call how to read its variable arguments: a string, then an integer.
    EXPECT_EQ(host.InvokeHelper(DISPID_OLETEST_JOIN, DISPATCH_METHOD, VT_BSTR, &joined,
                                VTS_BSTR VTS_I4, "id", 6),
              S_OK);
    EXPECT_EQ(joined, "id6");
    static const BYTE params[] = VTS_BSTR VTS_I4;
    // Without a typed pointer, only VT_BSTR tells the call that the result belongs in a CString.
    void* untyped = &joined;
    EXPECT_EQ(host.InvokeHelper(DISPID_OLETEST_JOIN, DISPATCH_METHOD, VT_BSTR, untyped, params,
                                CString("x"), 1),
              S_OK);
    EXPECT_EQ(joined, "x1");
    EXPECT_EQ(host.InvokeHelper(DISPID_ABOUTBOX, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(m_probe->aboutBoxCalls, 1);

    // The description and the argument agree here, so the call is made. Join takes two arguments,
    // and the count of one is refused.
    EXPECT_EQ(host.InvokeHelper(DISPID_OLETEST_JOIN, DISPATCH_METHOD, VT_BSTR, &joined, VTS_I4, 1),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(
        host.InvokeHelper(DISPID_OLETEST_JOIN, DISPATCH_METHOD, VT_BSTR, &joined, VTS_I4, 1, 2),
        E_INVALIDARG)
        << "more arguments than the description lists";
    EXPECT_EQ(host.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST_F(OleContainerTest, DestroyingTheWrapperClosesAndReleasesTheControl) {
    {
        CHostedCtrl host;
        ASSERT_TRUE(Create(host, kTestCtrlClsid, &m_frame));
        // Kept aside because the wrapper's m_hWnd becomes null on destruction, and the old window
        // still has to be tested.
        const HWND hWnd = host.m_hWnd;
        EXPECT_EQ(CanUnload(), S_FALSE);
        EXPECT_TRUE(host.DestroyWindow());
        EXPECT_EQ(host.m_hWnd, nullptr);
        EXPECT_EQ(host.GetControlUnknown(), nullptr);
        EXPECT_FALSE(IsWindow(hWnd));
        EXPECT_EQ(m_probe->destroys, 1);
        EXPECT_EQ(CanUnload(), S_OK);
        ASSERT_TRUE(Create(host, kTestCtrlClsid, &m_frame)) << "the wrapper can host again";
    }
    // The count covers both hostings: one closed by DestroyWindow, one by the end of the scope.
    EXPECT_EQ(m_probe->destroys, 2) << "the destructor closes it too";
    EXPECT_EQ(CanUnload(), S_OK);
}

TEST_F(OleContainerTest, AParentDestroyedFirstLeavesTheWrapperToReleaseTheControl) {
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 200, 100), &m_frame, 1));
    CHostedCtrl host;
    ASSERT_TRUE(Create(host, kTestCtrlClsid, &parent));
    // Destroying the parent takes the hosted child window with it, which closes the control but
    // does not drop the wrapper's reference to it.
    parent.DestroyWindow();
    EXPECT_EQ(m_probe->destroys, 1);
    EXPECT_EQ(CanUnload(), S_FALSE) << "the wrapper still holds the control";
    host.DestroyWindow();
    EXPECT_EQ(CanUnload(), S_OK);
}

TEST_F(OleContainerTest, AClassThatCannotBeHostedFailsWithNothingLeftBehind) {
    CHostedCtrl host;
    EXPECT_FALSE(Create(host, kUnknownClsid, &m_frame));
    EXPECT_EQ(host.m_hWnd, nullptr);
    EXPECT_EQ(host.m_pCtrlSite, nullptr);
    EXPECT_EQ(::GetDlgItem(m_frame.m_hWnd, kViewerId), nullptr);
    // With no control hosted there is nothing to dispatch to, and the call reports that rather
    // than failing on a null interface.
    EXPECT_EQ(host.SetProperty(DISPID_OLETEST_PORT, VT_I4, 1), E_UNEXPECTED);

    {
        // A module that has not enabled containment cannot host.
        AFX_MODULE_STATE other{"OTHER.DLL", nullptr, nullptr};
        // Replaces the current module state only until the end of this block, so the last Create
        // below runs under the fixture's state again.
        AFX_MANAGE_STATE(&other);
        EXPECT_FALSE(Create(host, kTestCtrlClsid, &m_frame));
    }
    CHostedCtrl noParent;
    EXPECT_FALSE(Create(noParent, kTestCtrlClsid, nullptr));
    // Covers all three refused attempts: the unknown class, the module without containment and the
    // missing parent. None got as far as creating a control window.
    EXPECT_EQ(m_probe->creates, 0);
    EXPECT_EQ(CanUnload(), S_OK);

    EXPECT_TRUE(Create(host, kTestCtrlClsid, &m_frame))
        << "a failed attempt leaves the wrapper usable";
}

} // namespace
