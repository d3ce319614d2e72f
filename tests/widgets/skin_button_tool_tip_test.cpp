// The skin button's tooltip: its text after the pointer rests, its one tool, and activation.
#include "tests/widgets/widget_fixture.h"

#include "res/resource.h"

namespace {

constexpr RECT kCameraUnits{0, 0, 10, 6};
constexpr UINT kId = 5000;

// The TTM_ACTIVATE arguments a tooltip window receives, through a procedure put in front of its
// own.
std::vector<WPARAM> g_activations;
WNDPROC g_tipProc = nullptr;

LRESULT CountingTipProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TTM_ACTIVATE)
        g_activations.push_back(wParam);
    return CallWindowProcA(g_tipProc, hWnd, message, wParam, lParam);
}

class SkinToolTipTest : public WidgetTest {
protected:
    void RestOn(HWND hWnd, int x, int y) {
        MoveTo(hWnd, x, y);
        PumpFor(kTipRestMs);
    }
};

} // namespace

// The tip's size follows its text: the same margin around "Up" and around a second text shows
// that each time the tip holds the text it was given.
TEST_F(SkinToolTipTest, TheTipShowsAfterTheRestAndASecondTextOnlyReplacesTheText) {
    CSkinButton button;
    MakeButton(button, RECT{100, 100, 140, 124}, kCameraUnits, kId, IDS_TIP_UP, nullptr);
    const HWND tip = button.m_toolTip.m_hWnd;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(button.m_toolTip.GetToolCount(), 1);

    MoveTo(button.m_hWnd, 20, 12);
    EXPECT_FALSE(IsWindowVisible(tip)) << "not before the pointer rests";
    PumpFor(kTipRestMs);
    ASSERT_TRUE(IsWindowVisible(tip));
    const int upMargin = WidthOf(tip) - TextWidth("Up");
    EXPECT_GT(upMargin, 0);
    MoveTo(m_frame.m_hWnd, 400, 300);
    EXPECT_FALSE(IsWindowVisible(tip));

    // The button grows to three times its width; the tool keeps the rectangle it was given.
    button.MoveWindow(100, 100, 120, 24);
    button.SetToolTipText("Camera 16", TRUE);
    EXPECT_EQ(button.m_toolTip.GetToolCount(), 1);
    RestOn(button.m_hWnd, 100, 12);
    EXPECT_FALSE(IsWindowVisible(tip)) << "outside the tool's first rectangle";
    RestOn(button.m_hWnd, 20, 12);
    ASSERT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(WidthOf(tip) - TextWidth("Camera 16"), upMargin);
    EXPECT_GT(WidthOf(tip), upMargin + TextWidth("Up"));
}

TEST_F(SkinToolTipTest, NoTextMeansNoToolAndActivationWaitsForOne) {
    CSkinButton button;
    ASSERT_TRUE(button.CreateButton("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                    RECT{100, 100, 140, 124}, &m_frame, kId, nullptr, nullptr, 0,
                                    nullptr));
    // A string that is missing from the table, no text and activation before any text: none of
    // them makes the tooltip window.
    button.SetToolTipText(999u, TRUE);
    button.SetToolTipText(static_cast<LPCSTR>(nullptr), TRUE);
    button.ActivateToolTip(TRUE);
    EXPECT_EQ(button.m_toolTip.m_hWnd, nullptr);

    // The framework's pre-translation of the button's first message makes it, inactive.
    Pump();
    const HWND tip = button.m_toolTip.m_hWnd;
    ASSERT_NE(tip, nullptr);
    g_activations.clear();
    g_tipProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(tip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingTipProc)));

    button.SetToolTipText(999u, TRUE);
    button.ActivateToolTip(TRUE);
    EXPECT_TRUE(g_activations.empty());
    EXPECT_EQ(button.m_toolTip.GetToolCount(), 0);
    RestOn(button.m_hWnd, 20, 12);
    EXPECT_FALSE(IsWindowVisible(tip));

    button.SetToolTipText("Camera 1", FALSE);
    button.ActivateToolTip(TRUE);
    EXPECT_EQ(g_activations, (std::vector<WPARAM>{FALSE, TRUE}));
    MoveTo(m_frame.m_hWnd, 400, 300);
    RestOn(button.m_hWnd, 20, 12);
    EXPECT_TRUE(IsWindowVisible(tip));

    button.ActivateToolTip(FALSE);
    EXPECT_FALSE(IsWindowVisible(tip));
    MoveTo(m_frame.m_hWnd, 400, 300);
    RestOn(button.m_hWnd, 20, 12);
    EXPECT_FALSE(IsWindowVisible(tip)) << "the text stays, but the tip is inactive";
}
