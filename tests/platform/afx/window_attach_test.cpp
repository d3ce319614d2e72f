/*
 * Pins down how a CWnd object and a window handle are joined and parted: during creation, by
 * subclassing, and on destruction. The helper classes record messages, refuse creation, make
 * children while being created, or withhold default processing. The tests then compare m_hWnd with
 * what the handle map returns, since the two have to agree at each stage. Most windows are
 * children of the fixture's m_frame.
 */
#include "tests/platform/afx/afx_fixture.h"

#include <vector>

namespace {

// Records every message in the order the object sees it.
template <class Base>
class CRecording : public Base {
public:
    std::vector<UINT> messages;
    int postNcDestroyCalls = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Recorded before passing it on, so messages sent from within the base's processing come
        // later in the list than the one that caused them.
        messages.push_back(message);
        return Base::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { ++postNcDestroyCalls; }
};

class CRefusingWnd : public CRecording<CWnd> {
public:
    bool refuse = true;

protected:
    // Returning -1 from WM_CREATE makes Windows destroy the new window, so creation fails after
    // the object was already attached.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        if (refuse)
            return -1;
        return CWnd::OnCreate(lpCreateStruct);
    }
    DECLARE_MESSAGE_MAP()
};

// The map chains to CWnd directly, since CRecording has no message map of its own.
BEGIN_MESSAGE_MAP(CRefusingWnd, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

// Makes its two children while it is being created.
class CParentWnd : public CWnd {
public:
    CWnd m_child;
    CButton m_button;
    HWND m_hWndInOnCreate = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        // Kept so that the test can tell that the handle was already in place while OnCreate ran,
        // not only after Create returned.
        m_hWndInOnCreate = m_hWnd;
        // The window itself is completed first. Each failure returns -1, which cancels the parent
        // along with children already made.
        if (CWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_child.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 20, 20), this, 11))
            return -1;
        if (!m_button.Create("b", WS_VISIBLE, CRect(20, 0, 40, 20), this, 12))
            return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

// A button whose press handler may skip default processing.
class CPressButton : public CButton {
public:
    bool callDefault = true;
    int presses = 0;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) {
        ++presses;
        if (callDefault)
            CButton::OnLButtonDown(nFlags, point);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPressButton, CButton)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class WindowAttachTest : public AfxTest {};

} // namespace

TEST_F(WindowAttachTest, ObjectGetsEveryMessageFromNcCreateOnInEveryClass) {
    CRecording<CWnd> framework;
    ASSERT_TRUE(framework.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame, 1));
    CRecording<CButton> button;
    ASSERT_TRUE(button.Create("b", WS_VISIBLE, CRect(10, 0, 20, 10), &m_frame, 2));
    for (auto* messages : {&framework.messages, &button.messages}) {
        ASSERT_GE(messages->size(), 2u);
        // WM_NCCREATE is the first message a child window receives, so seeing it at index 0 means
        // that nothing was missed before the object was attached. The same must hold for the
        // standard button class, whose window procedure is not the framework's.
        EXPECT_EQ((*messages)[0], WM_NCCREATE);
        EXPECT_EQ((*messages)[1], WM_CREATE);
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(framework.m_hWnd), &framework);
    EXPECT_EQ(CWnd::FromHandle(button.m_hWnd), &button);
    EXPECT_EQ(button.GetParent(), &m_frame);
    EXPECT_EQ(m_frame.GetDlgItem(2), &button);
    EXPECT_EQ(button.GetDlgCtrlID(), 2);
}

TEST_F(WindowAttachTest, CreateFailsWhenOnCreateRefusesAndLeavesTheObjectReusable) {
    CRefusingWnd wnd;
    EXPECT_FALSE(wnd.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame, 1));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // Even a refused window is followed to its last message, so the object is detached in the
    // normal way.
    EXPECT_EQ(wnd.messages.back(), WM_NCDESTROY);
    // PostNcDestroy is where self-deleting classes delete themselves. It is withheld on failed
    // creation, so the caller's object survives; the successful round below ends with one call.
    EXPECT_EQ(wnd.postNcDestroyCalls, 0);
    EXPECT_EQ(::GetDlgItem(m_frame.m_hWnd, 1), nullptr);

    wnd.refuse = false;
    ASSERT_TRUE(wnd.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame, 1));
    const HWND hWnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // The handle must also leave the map, since Windows may give the same value to a later window.
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(wnd.postNcDestroyCalls, 1);
}

TEST_F(WindowAttachTest, UnknownClassFailsWithoutAttachingAnything) {
    CWnd wnd;
    EXPECT_FALSE(wnd.Create("NoSuchClass", nullptr, 0, CRect(0, 0, 1, 1), &m_frame, 1));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // The next window made on this thread is not mistaken for the failed one's.
    const HWND raw = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, m_frame.m_hWnd, nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST_F(WindowAttachTest, ChildrenMadeInsideOnCreateAttachToTheirOwnObjects) {
    CParentWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 60, 30), &m_frame, 1));
    // The children are created while the parent's own creation is still under way, so each nested
    // creation must attach to its own object and leave the parent's link alone.
    EXPECT_EQ(parent.m_hWndInOnCreate, parent.m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_hWnd), &parent);
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_child.m_hWnd), &parent.m_child);
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_button.m_hWnd), &parent.m_button);
    EXPECT_EQ(parent.m_child.GetParent(), &parent);
    EXPECT_EQ(parent.m_button.GetParent(), &parent);
    EXPECT_EQ(parent.GetDlgItem(12), &parent.m_button);

    // The children go with their parent's window and are detached from it.
    parent.DestroyWindow();
    EXPECT_EQ(parent.m_child.m_hWnd, nullptr);
    EXPECT_EQ(parent.m_button.m_hWnd, nullptr);
}

TEST_F(WindowAttachTest, DefaultProcessingReachesTheButtonClass) {
    CPressButton button;
    ASSERT_TRUE(button.Create("b", WS_VISIBLE, CRect(10, 10, 50, 30), &m_frame, 1));
    Pump();

    // The standard button captures the mouse on a press, through the handler's Default.
    MouseDown(button.m_hWnd, 5, 5);
    EXPECT_EQ(button.presses, 1);
    // Capture shows from outside that the message went past the handler to the button class.
    EXPECT_EQ(GetCapture(), button.m_hWnd);
    Release(button.m_hWnd, 5, 5);
    EXPECT_EQ(GetCapture(), nullptr);

    // A handler that skips Default keeps the class from seeing the press (made away from the
    // first one, so that it is not taken for a double click).
    button.callDefault = false;
    // Client position 35, 15 still lies within the 40 x 20 button.
    MouseDown(button.m_hWnd, 35, 15);
    EXPECT_EQ(button.presses, 2);
    EXPECT_EQ(GetCapture(), nullptr);
    Release(button.m_hWnd, 35, 15);
}

TEST_F(WindowAttachTest, SubclassAndDetachHandAWindowOverAndBack) {
    const HWND raw = CreateWindowExA(0, "BUTTON", "raw", WS_CHILD | WS_VISIBLE, 0, 0, 30, 20,
                                     m_frame.m_hWnd, reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    // FromHandle gives null for a window without an object; no temporary wrapper is made here.
    EXPECT_EQ(CWnd::FromHandle(raw), nullptr);
    // Remembered to show later that Detach restores exactly this procedure.
    const LONG_PTR classProc = GetWindowLongPtrA(raw, GWLP_WNDPROC);

    CRecording<CWnd> wnd;
    ASSERT_TRUE(wnd.SubclassWindow(raw));
    // The refused temporary is destroyed at the end of this statement and must not disturb wnd's
    // hold on the window, as the next message shows.
    EXPECT_FALSE(CRecording<CWnd>().Attach(raw)); // one object per window
    SendMessageA(raw, WM_USER, 0, 0);
    // Exactly one entry, so subclassing puts no message of its own through the object.
    EXPECT_EQ(wnd.messages, std::vector<UINT>{WM_USER});

    EXPECT_EQ(wnd.Detach(), raw);
    EXPECT_EQ(GetWindowLongPtrA(raw, GWLP_WNDPROC), classProc);
    EXPECT_EQ(CWnd::FromHandle(raw), nullptr);
    SendMessageA(raw, WM_USER, 0, 0);
    EXPECT_EQ(wnd.messages.size(), 1u);
    // Detach gave the window back, so wnd's destructor will not destroy it and the test has to.
    DestroyWindow(raw);
}

TEST_F(WindowAttachTest, DestructorDestroysAWindowThatStillExists) {
    HWND hWnd = nullptr;
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.Create(nullptr, nullptr, 0, CRect(0, 0, 10, 10), &m_frame, 1));
        // Copied out because the object is gone after the block, and only the handle is left to
        // ask about.
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}
