/*
 * Covers the life of a form view: made from a dialog template, placed in a host window, and
 * deleted together with its window. g_liveViews rises in the constructor and falls in the
 * destructor, which lets the tests see who deleted a view without touching a pointer that may be
 * dead. Ownership turns on creation: after success the view deletes itself when its window goes,
 * after failure the caller still owns it.
 */
#include "tests/platform/afx/afx_fixture.h"
#include "tests/platform/afx/test_ids.h"

namespace {

int g_liveViews = 0;

class CTestFormView : public CFormView {
    DECLARE_DYNCREATE(CTestFormView)
public:
    CTestFormView() : CFormView(IDD_FORM) { ++g_liveViews; }
    ~CTestFormView() override { --g_liveViews; }

    // Has to be called before Create, which reads the template; later calls would not change the
    // controls already made.
    void UseTemplate(UINT nIDTemplate) { m_nIDTemplate = nIDTemplate; }
    bool refuseCreate = false;
    const void* createParams = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        // Recorded before the refusal, so the pointer is known even when creation fails.
        createParams = lpCreateStruct->lpCreateParams;
        if (refuseCreate)
            return -1;
        return CFormView::OnCreate(lpCreateStruct);
    }
    // The view ends itself from inside its own handler; the framework must not touch it after.
    void OnLButtonDown(UINT, CPoint) { DestroyWindow(); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestFormView, CFormView)

BEGIN_MESSAGE_MAP(CTestFormView, CFormView)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class ViewTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // The counter is global and outlives a single test, so each one starts from zero.
        g_liveViews = 0;
        ASSERT_TRUE(
            m_host.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 300, 200), &m_frame, 1));
        m_context.m_pNewViewClass = RUNTIME_CLASS(CTestFormView);
    }

    CTestFormView* NewView() {
        // Gives a heap object that has no window yet. Callers hold it as a raw pointer, because a
        // smart pointer would delete it a second time after the view has deleted itself.
        return static_cast<CTestFormView*>(RUNTIME_CLASS(CTestFormView)->CreateObject());
    }
    BOOL CreateView(CTestFormView* view) {
        return view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 110),
                            &m_host, AFX_IDW_PANE_FIRST, &m_context);
    }

    CWnd m_host;
    CCreateContext m_context;
};

} // namespace

TEST_F(ViewTest, FormTakesTheGivenRectangleAndTheTemplatesControls) {
    CTestFormView* view = NewView();
    ASSERT_TRUE(CreateView(view));
    // The creation context must arrive unchanged as the window's creation parameter.
    EXPECT_EQ(view->createParams, &m_context);

    CRect rect;
    view->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, while the rectangle passed to Create is
    // relative to the host.
    m_host.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(10, 10, 210, 110));

    // "MS Sans Serif" 8 has base units 6 x 13: (8, 16, 40 x 8) becomes (12, 26, 60 x 13).
    const HWND text = ::GetDlgItem(view->m_hWnd, IDC_TEXT);
    ASSERT_NE(text, nullptr);
    CRect textRect;
    ::GetWindowRect(text, &textRect);
    view->ScreenToClient(&textRect);
    // The rectangle holds edges, not sizes: right is 12 + 60 = 72 and bottom is 26 + 13 = 39.
    EXPECT_EQ(textRect, CRect(12, 26, 72, 39));
    char caption[32] = {};
    GetWindowTextA(text, caption, sizeof caption);
    EXPECT_STREQ(caption, "Form text");
    EXPECT_EQ(g_liveViews, 1);

    // The view goes with its parent's window and deletes itself.
    m_host.DestroyWindow();
    EXPECT_EQ(g_liveViews, 0);
}

// Each case stops creation at a different point: no template, a template with a control that
// fails, and a refusal by the view's own handler.
TEST_F(ViewTest, FailedCreationLeavesTheObjectToTheCaller) {
    struct Case {
        const char* what;
        UINT templateId;
        bool refuseCreate;
    } cases[] = {
        {"missing template", 999, false},
        {"control that cannot be made", IDD_BAD_FORM, false},
        {"OnCreate refuses", IDD_EMPTY_FORM, true},
    };
    for (const Case& c : cases) {
        CTestFormView* view = NewView();
        view->UseTemplate(c.templateId);
        view->refuseCreate = c.refuseCreate;
        EXPECT_FALSE(CreateView(view)) << c.what;
        EXPECT_EQ(view->m_hWnd, nullptr) << c.what;
        // No half-made window may stay behind in the host. This also keeps the identifier free for
        // the next case.
        EXPECT_EQ(::GetDlgItem(m_host.m_hWnd, AFX_IDW_PANE_FIRST), nullptr) << c.what;
        // Still one live view, so the framework has not deleted it and the delete below is the
        // only one.
        EXPECT_EQ(g_liveViews, 1) << c.what;
        delete view;
        EXPECT_EQ(g_liveViews, 0) << c.what;
    }
}

TEST_F(ViewTest, ViewDestroyedFromItsOwnHandlerIsGoneSafely) {
    CTestFormView* view = NewView();
    view->UseTemplate(IDD_EMPTY_FORM);
    ASSERT_TRUE(CreateView(view));
    // Saved now, because the view object no longer exists after the press and must not be read.
    const HWND hWnd = view->m_hWnd;
    Pump();
    MouseDown(hWnd, 20, 20);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(g_liveViews, 0);
    // The pressed window is gone, so the button is released over the host instead.
    Release(m_host.m_hWnd, 30, 30);
}
