/*
 * Sets up and takes down what a panel test runs in, and supplies the recorders and lookups it
 * reads its results from. SetUp exports scratch files through environment variables, registers the
 * viewer module and opens the window that stands in for the control; CreateView then hangs a panel
 * view under that window. Clicks pass through the view's recorder on their way to the normal
 * routing, and panel events end in the parent's list.
 */
#include "tests/panel/panel_fixture.h"

#include "panel/panel_event.h"
#include "platform/afx/afx_occ.h"
#include "platform/com/server_module.h"
#include "platform/win/display.h"
#include "res/nalvweb_resources.h"

AFX_MODULE_STATE g_panelModuleState{"NALVWEB.OCX", &NalvwebResourceInstance, nullptr};

Events CTestControlWnd::EventsReceived() const {
    Events events;
    for (const Received& r : received)
        events.emplace_back(r.id, r.kind);
    return events;
}

LRESULT CTestControlWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The viewer's log is read at this moment, so a test can tell which viewer calls came before
    // the event.
    if (message == WM_PANEL_EVENT)
        received.push_back(
            {static_cast<UINT>(wParam), static_cast<int>(lParam), ReadLines(logPath)});
    return CWnd::WindowProc(message, wParam, lParam);
}

void CProbeView::OnButtonEvent(UINT nID, int nKind) {
    // Recorded before handling, so a call nested in this one is listed after it.
    routed.emplace_back(nID, nKind);
    CNALVView::OnButtonEvent(nID, nKind);
}

void PanelTest::SetUp() {
    ASSERT_TRUE(m_folder.Make("nalvpanel"));
    // This has to precede ServerModuleRegister, so that the registration lands in the test's own
    // registry file.
    m_folder.Export("NALVWEB_REGISTRY", "registry.reg");
    m_logPath = m_folder.Export("NALVWEB_VIEWER_LOG", "viewer.log");
    // Capture and Save write their pictures here, never into the user's own folder.
    m_folder.Export("NALVWEB_PICTURES", "pictures");
    ASSERT_EQ(ServerModuleRegister(ViewerModulePath().c_str()), S_OK);

    m_control.logPath = m_logPath;
    OpenFrame(&g_panelModuleState, m_control, "control", PANEL_WIDTH, PANEL_HEIGHT, kRestPoint);
    // The control module enables this in its InitInstance; here the test module is the host.
    AfxEnableControlContainer();
}

void PanelTest::TearDown() {
    // The window closes while the files named by the exported variables still exist.
    CloseFrame(m_control, kRestPoint);
    m_folder.Remove();
}

BOOL PanelTest::CreateView(CNALVView* view) {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CNALVView);
    const BOOL created = view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                                      CRect(0, 0, PANEL_WIDTH, PANEL_HEIGHT), &m_control,
                                      AFX_IDW_PANE_FIRST, &context);
    Pump();
    return created;
}

void PanelViewTest::SetUp() {
    PanelTest::SetUp();
    // Once created, the view belongs to its window, so no test deletes it.
    m_view = new CProbeView;
    ASSERT_TRUE(CreateView(m_view));
}

void PanelTest::Click(HWND hWnd, int x, int y) {
    MoveTo(hWnd, x, y);
    Press(hWnd, x, y);
    Release(hWnd, x, y);
    MoveTo(m_control.m_hWnd, kRestPoint.x, kRestPoint.y);
}

CRect RectInView(HWND hView, HWND hChild) {
    CRect rect;
    GetWindowRect(hChild, &rect);
    POINT topLeft{rect.left, rect.top};
    POINT bottomRight{rect.right, rect.bottom};
    ScreenToClient(hView, &topLeft);
    ScreenToClient(hView, &bottomRight);
    return CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

const PanelButtonSpec& RowOf(UINT id) {
    for (const PanelButtonSpec& row : g_panelButtonTable) {
        if (row.nID == id)
            return row;
    }
    // The failure does not stop the test, and the function must still return a valid reference.
    ADD_FAILURE() << "no row for " << id;
    return g_panelButtonTable[0];
}
