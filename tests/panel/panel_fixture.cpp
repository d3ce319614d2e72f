#include "tests/panel/panel_fixture.h"

#include "panel/panel_event.h"
#include "platform/afx/afx_occ.h"
#include "platform/com/server_module.h"
#include "platform/win/display.h"
#include "res/nalvweb_resources.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

AFX_MODULE_STATE g_panelModuleState{"NALVWEB.OCX", &NalvwebResourceInstance, nullptr};

std::string ViewerModulePath() {
    return std::filesystem::canonical(K7TZ_VIEWER_PATH).string();
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

Events CTestControlWnd::EventsReceived() const {
    Events events;
    for (const Received& r : received)
        events.emplace_back(r.id, r.kind);
    return events;
}

LRESULT CTestControlWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PANEL_EVENT)
        received.push_back(
            {static_cast<UINT>(wParam), static_cast<int>(lParam), ReadLines(logPath)});
    return CWnd::WindowProc(message, wParam, lParam);
}

void CProbeView::OnButtonEvent(UINT nID, int nKind) {
    routed.emplace_back(nID, nKind);
    CNALVView::OnButtonEvent(nID, nKind);
}

void PanelTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nalvpanel-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    m_logPath = m_folder + "/viewer.log";
    setenv("NALVWEB_REGISTRY", (m_folder + "/registry.reg").c_str(), 1);
    setenv("NALVWEB_VIEWER_LOG", m_logPath.c_str(), 1);
    // Capture and Save write their pictures here, never into the user's own folder.
    setenv("NALVWEB_PICTURES", (m_folder + "/pictures").c_str(), 1);
    ASSERT_EQ(ServerModuleRegister(ViewerModulePath().c_str()), S_OK);

    const DisplayOptions headless{DISPLAY_HEADLESS, 0};
    DisplayOpen(&headless);
    AfxSetDefaultModuleState(&g_panelModuleState);
    // The control module enables this in its InitInstance; here the test module is the host.
    AfxEnableControlContainer();
    m_control.logPath = m_logPath;
    ASSERT_TRUE(m_control.CreateEx(0, nullptr, "control", WS_POPUP | WS_VISIBLE, 0, 0, PANEL_WIDTH,
                                   PANEL_HEIGHT, nullptr, nullptr));
    DisplaySetFocus(m_control.m_hWnd);
    MoveTo(m_control.m_hWnd, kRestPoint.x, kRestPoint.y);
}

void PanelTest::TearDown() {
    DisplayMouseUp(ScreenPoint(m_control.m_hWnd, kRestPoint.x, kRestPoint.y));
    m_control.DestroyWindow();
    Pump();
    AfxSetDefaultModuleState(nullptr);
    unsetenv("NALVWEB_PICTURES");
    unsetenv("NALVWEB_VIEWER_LOG");
    unsetenv("NALVWEB_REGISTRY");
    std::filesystem::remove_all(m_folder);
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
