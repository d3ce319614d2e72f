// Real pointer clicks on the panel: what each press and release posts to the control window,
// the local actions of a release (the navigation pad, the viewer's methods), and the buttons
// that never report.
#include "tests/panel/panel_fixture.h"

#include "panel/panel_button_table.h"
#include "panel/panel_event.h"
#include "platform/win/display.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// The pad's keys in the panel's pixels: the pad sits at (729, 306).
constexpr POINT kPadClose{729 + 170, 306 + 18};
constexpr POINT kPadEnter{729 + 94, 306 + 56};

// The viewer method each key calls on its release, as the viewer logs it.
const std::map<UINT, std::string> kViewerCalls = {
    {5030, "call 14"}, {5031, "call 15"}, {5032, "call 10"}, {5050, "call 12"}, {5052, "call 13"},
};

class PanelClickTest : public PanelViewTest {
protected:
    static POINT CentreOf(UINT id) {
        const CPoint centre = CRect(RowOf(id).rcDest).CenterPoint();
        return POINT{centre.x, centre.y};
    }
    void ClickButton(UINT id) {
        const POINT centre = CentreOf(id);
        Click(m_view->m_hWnd, centre.x, centre.y);
    }
    void ClickAt(POINT point) { Click(m_view->m_hWnd, point.x, point.y); }
    bool PadShown() const { return IsWindowVisible(m_view->NavPanelWindow()) != FALSE; }
};

} // namespace

// Each enabled, visible key posts its press and its release; only the five viewer keys call the
// viewer, and each its own method. The keys that make the command worker call the viewer
// ("1 Select", "Original", ...) leave that to the worker.
TEST_F(PanelClickTest, EveryEnabledButtonPostsItsPressAndRelease) {
    size_t logged = 0;
    for (const PanelButtonSpec& row : g_panelButtonTable) {
        if (row.nInitialState != PANEL_BUTTON_ENABLED)
            continue;
        SCOPED_TRACE(row.nID);
        m_control.received.clear();
        ClickButton(row.nID);
        EXPECT_EQ(m_control.EventsReceived(), (Events{{row.nID, 2}, {row.nID, 3}}));
        const std::vector<std::string> log = ViewerLog();
        const auto call = kViewerCalls.find(row.nID);
        if (call == kViewerCalls.end()) {
            EXPECT_EQ(log.size(), logged);
            continue;
        }
        ASSERT_EQ(log.size(), logged + 1);
        EXPECT_EQ(log.back(), call->second);
        logged = log.size();
    }
}

// A press posts (id, 2) and nothing else happens until the release.
TEST_F(PanelClickTest, APressOnlyPostsThePress) {
    for (UINT id : {5021u, 5032u, 5050u, 5024u}) {
        SCOPED_TRACE(id);
        m_control.received.clear();
        const POINT centre = CentreOf(id);
        MoveTo(m_view->m_hWnd, centre.x, centre.y);
        Press(m_view->m_hWnd, centre.x, centre.y);
        EXPECT_EQ(m_control.EventsReceived(), (Events{{id, 2}}));
        EXPECT_TRUE(ViewerLog().empty());
        EXPECT_FALSE(PadShown());
        Release(m_view->m_hWnd, centre.x, centre.y);
        EXPECT_EQ(m_control.EventsReceived(), (Events{{id, 2}, {id, 3}}));
        MoveTo(m_control.m_hWnd, kRestPoint.x, kRestPoint.y);
        ::ShowWindow(m_view->NavPanelWindow(), SW_HIDE);
        std::filesystem::remove(m_logPath);
    }
}

// The release of "PC Play" calls viewer method 10, and the call is complete when the control
// window handles the posted release.
TEST_F(PanelClickTest, AViewerKeysCallIsDoneBeforeItsReleaseIsHandled) {
    for (const auto& [id, call] : kViewerCalls) {
        SCOPED_TRACE(id);
        std::filesystem::remove(m_logPath);
        m_control.received.clear();
        ClickButton(id);
        ASSERT_EQ(m_control.received.size(), 2u);
        EXPECT_TRUE(m_control.received[0].viewerLog.empty()) << "nothing on the press";
        EXPECT_EQ(m_control.received[1].viewerLog, std::vector<std::string>{call});
    }
}

TEST_F(PanelClickTest, DvrSearchOpensThePadAndItsCloseKeyShutsIt) {
    ClickButton(ID_PANEL_DVR_SEARCH);
    EXPECT_TRUE(PadShown());
    // Away from the first click, which a quick second press there would make a double click.
    const RECT& search = RowOf(ID_PANEL_DVR_SEARCH).rcDest;
    ClickAt(POINT{search.left + 8, search.top + 8});
    EXPECT_TRUE(PadShown()) << "showing it again changes nothing";
    ClickAt(kPadEnter);
    EXPECT_TRUE(PadShown());
    ClickAt(kPadClose);
    EXPECT_FALSE(PadShown());
    const Events expected = {{5021, 2}, {5021, 3}, {5021, 2}, {5021, 3},
                             {5066, 2}, {5066, 3}, {5061, 2}, {5061, 3}};
    EXPECT_EQ(m_control.EventsReceived(), expected);
    EXPECT_EQ(m_view->routed, expected);
    EXPECT_TRUE(ViewerLog().empty());
}

// An event of any other kind is dropped before anything happens.
TEST_F(PanelClickTest, AnEventOfAnotherKindDoesNothing) {
    for (int kind : {0, 1, 4, -1}) {
        for (UINT id : {5021u, 5032u, 5050u, 5000u}) {
            m_view->OnButtonEvent(id, kind);
        }
    }
    Pump();
    EXPECT_FALSE(PadShown());
    ::ShowWindow(m_view->NavPanelWindow(), SW_SHOW);
    m_view->OnButtonEvent(5061, 1);
    Pump();
    EXPECT_TRUE(PadShown());
    EXPECT_TRUE(m_control.received.empty());
    EXPECT_TRUE(ViewerLog().empty());
}

// Cameras 9 to 16 ignore the mouse, and the two hidden keys are never under the pointer: none of
// them reaches the view's routing.
TEST_F(PanelClickTest, DisabledAndHiddenButtonsNeverReachTheRouting) {
    for (UINT id = 5008; id <= 5015; ++id)
        ClickButton(id);
    ClickButton(5051);
    ClickAt(POINT{0, 0});
    EXPECT_TRUE(m_view->routed.empty());
    EXPECT_TRUE(m_control.received.empty());
    for (UINT id = 5008; id <= 5015; ++id)
        EXPECT_EQ(m_view->Button(RowOf(id).nIndex).m_nState, CSkinButton::STATE_DISABLED);
}

namespace {

// A parent that is not a framework window: the view cannot find it, so it posts nothing.
std::vector<UINT> g_rawParentMessages;

LRESULT RawParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_rawParentMessages.push_back(message);
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

} // namespace

TEST_F(PanelTest, WithoutAFrameworkParentTheLocalActionStillHappens) {
    WNDCLASSA rawClass{};
    rawClass.lpfnWndProc = &RawParentProc;
    rawClass.lpszClassName = "PanelRawParent";
    RegisterClassA(&rawClass);
    const HWND hRaw =
        CreateWindowExA(0, "PanelRawParent", "raw", WS_POPUP | WS_VISIBLE, 0, 0, PANEL_WIDTH,
                        PANEL_HEIGHT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hRaw, nullptr);
    DisplaySetFocus(hRaw);
    CWnd lender;
    ASSERT_TRUE(lender.Attach(hRaw));
    auto* view = new CProbeView;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CNALVView);
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                             CRect(0, 0, PANEL_WIDTH, PANEL_HEIGHT), &lender, AFX_IDW_PANE_FIRST,
                             &context));
    lender.Detach();
    ASSERT_EQ(view->GetParent(), nullptr);
    Pump();

    g_rawParentMessages.clear();
    const CPoint search = CRect(RowOf(ID_PANEL_DVR_SEARCH).rcDest).CenterPoint();
    Click(view->m_hWnd, search.x, search.y);
    EXPECT_TRUE(IsWindowVisible(view->NavPanelWindow()));
    const CPoint play = CRect(RowOf(ID_PANEL_PC_PLAY).rcDest).CenterPoint();
    Click(view->m_hWnd, play.x, play.y);
    EXPECT_EQ(ViewerLog(), std::vector<std::string>{"call 10"});
    EXPECT_EQ(std::count(g_rawParentMessages.begin(), g_rawParentMessages.end(), WM_PANEL_EVENT),
              0);
    DestroyWindow(hRaw);
    Pump();
}
