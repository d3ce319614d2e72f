/*
 * Drives a tooltip control attached to a button: first its list of tools, then the cycle of
 * showing and hiding. Mouse messages reach the tooltip through RelayEvent, and its delay runs on a
 * timer, so the second test has to relay, wait and pump in that order.
 */
#include "tests/platform/afx/afx_fixture.h"

#include <chrono>
#include <thread>

namespace {

class ToolTipTest : public AfxTest {};

} // namespace

TEST_F(ToolTipTest, ToolsAreAddedCountedAndRetitled) {
    CButton button;
    ASSERT_TRUE(button.Create("b", WS_VISIBLE, CRect(10, 10, 50, 30), &m_frame, 1));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&button));
    EXPECT_EQ(CWnd::FromHandlePermanent(tip.m_hWnd), &tip);
    EXPECT_EQ(tip.GetToolCount(), 0);

    CRect client;
    button.GetClientRect(&client);
    EXPECT_TRUE(tip.AddTool(&button, "first", &client, 1));
    EXPECT_EQ(tip.GetToolCount(), 1);
    // The window and identifier 1 select the existing tool, so its text is replaced and the count
    // stays at 1.
    tip.UpdateTipText("second", &button, 1);
    EXPECT_EQ(tip.GetToolCount(), 1);
    // Without a rectangle and identifier the tool stands for the window as a whole, and it is
    // counted apart from tool 1 on the same button.
    EXPECT_TRUE(tip.AddTool(&button, "whole window"));
    EXPECT_EQ(tip.GetToolCount(), 2);

    tip.DestroyWindow();
}

TEST_F(ToolTipTest, RelayedRestOverAnActiveToolShowsTheTipUntilDeactivated) {
    CButton button;
    ASSERT_TRUE(button.Create("b", WS_VISIBLE, CRect(10, 10, 50, 30), &m_frame, 1));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&button));
    CRect client;
    button.GetClientRect(&client);
    ASSERT_TRUE(tip.AddTool(&button, "tip", &client, 1));
    tip.Activate(TRUE);

    // The display's pointer is moved to the same spot that the relayed message names, client
    // position 5, 5 of the button.
    DisplayMouseMove(ScreenPoint(button.m_hWnd, 5, 5));
    Pump();
    MSG move{button.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, POINT{5, 5}};
    tip.RelayEvent(&move);
    // The tip waits for the pointer to rest, then shows on the tooltip's own timer.
    std::this_thread::sleep_for(std::chrono::milliseconds(TOOLTIP_INITIAL_DELAY_MS + 100));
    // Timer messages are delivered only when the queue is read, so sleeping alone would not bring
    // up the tip.
    Pump();
    EXPECT_TRUE(tip.IsWindowVisible());

    tip.Activate(FALSE);
    EXPECT_FALSE(tip.IsWindowVisible());
}
