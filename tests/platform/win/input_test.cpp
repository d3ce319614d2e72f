/*
 * Puts mouse and focus events in on the display's side and checks which window receives which
 * message, with what coordinates and button state. A test turns a window position into a screen
 * point, hands it to a Display function and calls Pump, after which the messages can be read from
 * the log. The log keeps growing until it is cleared, so tests that compare exact lists clear it
 * after creating their windows. Capture, leave requests, double clicks and the active window carry
 * over from one step to the next, which makes the order of steps within a test significant.
 */
#include "win_test_support.h"

#include "platform/win/controls.h"

using namespace wintest;

namespace {

class Input : public WinTest {
protected:
    // The screen point is worked out once, so press and release fall on the same spot, and both
    // are handed in before either is pumped.
    void Click(HWND hwnd, int x, int y) {
        const POINT at = ScreenPoint(hwnd, x, y);
        DisplayMouseDown(at);
        DisplayMouseUp(at);
        Pump();
    }
    void MoveTo(HWND hwnd, int x, int y) {
        DisplayMouseMove(ScreenPoint(hwnd, x, y));
        Pump();
    }
    // Narrows the log to mouse messages, so that painting, focus and capture messages do not upset
    // comparisons with exact lists.
    std::vector<Logged> Mouse(HWND hwnd) {
        return LoggedOf(hwnd, [](UINT message) {
            return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN ||
                   message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
                   message == WM_MOUSELEAVE;
        });
    }
    std::vector<UINT> MouseMessages(HWND hwnd) { return MessagesIn(Mouse(hwnd)); }
};

TEST_F(Input, DeepestVisibleEnabledChildUnderThePointerGetsIt) {
    HWND top = Top(100, 50, 200, 200);
    HWND outer = MakeChild(top, 10, 10, 100, 100);
    HWND inner = MakeChild(outer, 20, 20, 30, 30);
    HWND hidden = MakeChild(outer, 0, 0, 100, 100, 0, kClass, 0); // above inner, hidden
    HWND disabled = MakeChild(top, 150, 150, 20, 20, 0, kClass, WS_VISIBLE | WS_DISABLED);
    Log().clear();
    Click(inner, 4, 6);
    ASSERT_EQ(MouseMessages(inner), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    const auto mouse = Mouse(inner);
    // wParam holds the buttons as they are after the event: the left one is down after the press,
    // and none is after the release.
    EXPECT_EQ(mouse[0].wParam, MK_LBUTTON);
    EXPECT_EQ(mouse[0].lParam, MAKELPARAM(4, 6));
    EXPECT_EQ(mouse[1].wParam, 0u);
    EXPECT_TRUE(MouseMessages(outer).empty());
    EXPECT_TRUE(MouseMessages(hidden).empty());
    EXPECT_EQ(WindowFromPoint(ScreenPoint(inner, 4, 6)), inner);

    Log().clear();
    Click(disabled, 5, 5); // a disabled window's parent gets what falls on it
    EXPECT_TRUE(MouseMessages(disabled).empty());
    EXPECT_EQ(MouseMessages(top), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(WindowFromPoint(ScreenPoint(disabled, 5, 5)), top);
    // Top starts at (100, 50), so the screen's corner lies outside it and no window is found.
    EXPECT_EQ(WindowFromPoint(POINT{0, 0}), nullptr);
}

TEST_F(Input, CaptureTakesThePointerWhereverItGoes) {
    HWND top = Top(0, 0, 200, 100);
    HWND a = MakeChild(top, 0, 0, 50, 50);
    HWND b = MakeChild(top, 100, 0, 50, 50);
    // The handler answers false throughout, so it adds the capture calls without claiming the
    // message.
    Handlers()[a] = [](HWND h, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_LBUTTONDOWN)
            SetCapture(h);
        if (message == WM_LBUTTONUP)
            ReleaseCapture();
        return false;
    };
    DisplayMouseDown(ScreenPoint(a, 10, 10));
    Pump();
    EXPECT_EQ(GetCapture(), a);
    Log().clear();
    DisplayMouseMove(ScreenPoint(b, 5, 5));
    DisplayMouseUp(ScreenPoint(b, 5, 5));
    Pump();
    EXPECT_EQ(MouseMessages(a), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONUP}));
    // Coordinates are relative to the capturing window even outside it: b begins 100 to the right
    // of a, so (5, 5) in b is (105, 5) in a.
    EXPECT_EQ(Mouse(a)[0].lParam, MAKELPARAM(105, 5));
    EXPECT_TRUE(MouseMessages(b).empty());
    EXPECT_EQ(GetCapture(), nullptr);
    // The log was cleared after the capture was taken, so this one message comes from letting it
    // go.
    EXPECT_EQ(CountOf(a, WM_CAPTURECHANGED), 1);
    MoveTo(b, 6, 6);
    EXPECT_EQ(MouseMessages(b), (std::vector<UINT>{WM_MOUSEMOVE}));
}

TEST_F(Input, EachLeaveRequestGivesOneMouseLeave) {
    HWND top = Top(0, 0, 200, 100);
    HWND a = MakeChild(top, 0, 0, 50, 50);
    HWND b = MakeChild(top, 100, 0, 50, 50);
    MoveTo(a, 10, 10);
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, a, 0};
    EXPECT_TRUE(_TrackMouseEvent(&track));
    MoveTo(a, 20, 20);
    EXPECT_EQ(CountOf(a, WM_MOUSELEAVE), 0);
    // Moving from (10, 10) to (20, 20) stayed inside a and sent nothing. Crossing to b sends the
    // leave and uses up the request.
    MoveTo(b, 10, 10);
    EXPECT_EQ(CountOf(a, WM_MOUSELEAVE), 1);
    MoveTo(a, 10, 10);
    MoveTo(b, 10, 10);
    EXPECT_EQ(CountOf(a, WM_MOUSELEAVE), 1); // no new request, no new leave

    // Asked for while the pointer is elsewhere, the leave comes at once.
    EXPECT_TRUE(_TrackMouseEvent(&track));
    Pump();
    EXPECT_EQ(CountOf(a, WM_MOUSELEAVE), 2);

    // A child of the tracked window counts as leaving it.
    HWND inside = MakeChild(a, 30, 30, 10, 10);
    MoveTo(a, 5, 5);
    EXPECT_TRUE(_TrackMouseEvent(&track));
    MoveTo(inside, 2, 2);
    EXPECT_EQ(CountOf(a, WM_MOUSELEAVE), 3);

    // Only leave requests are accepted; asking for hover fails.
    TRACKMOUSEEVENT hover{sizeof(TRACKMOUSEEVENT), TME_HOVER, a, 0};
    EXPECT_FALSE(_TrackMouseEvent(&hover));
}

TEST_F(Input, SecondQuickPressIsADoubleClickOnlyForDoubleClickClasses) {
    HWND top = Top(0, 0, 200, 100);
    HWND dbl = MakeChild(top, 0, 0, 50, 50, 0, kDblClass);
    HWND plain = MakeChild(top, 100, 0, 50, 50);
    Log().clear();
    Click(dbl, 10, 10);
    // One pixel off in each direction still counts as the same place.
    Click(dbl, 11, 9);
    Click(dbl, 10, 10); // a third press starts over
    EXPECT_EQ(MouseMessages(dbl), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                                     WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    Log().clear();
    // The third press was a plain one, so this press could have completed a pair with it. The
    // distance of 20 pixels each way rules that out.
    Click(dbl, 30, 30); // too far from the last press
    EXPECT_EQ(CountOf(dbl, WM_LBUTTONDBLCLK), 0);
    Click(plain, 10, 10);
    Click(plain, 10, 10);
    EXPECT_EQ(CountOf(plain, WM_LBUTTONDBLCLK), 0);
    EXPECT_EQ(CountOf(plain, WM_LBUTTONDOWN), 2);
}

TEST_F(Input, ActiveWindowFollowsTheDisplaysFocus) {
    HWND first = Top(0, 0, 50, 50);
    HWND second = Top(100, 0, 50, 50);
    EXPECT_EQ(GetActiveWindow(), second);
    DisplaySetFocus(first);
    Pump();
    EXPECT_EQ(GetActiveWindow(), first);
    DisplaySetFocus(nullptr);
    Pump();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // SetActiveWindow returns the window that was active before, which is null here because the
    // display has just taken the focus away.
    EXPECT_EQ(SetActiveWindow(second), nullptr);
    EXPECT_EQ(GetActiveWindow(), second);
    DestroyWindow(second);
    // Destroying the active window leaves none active; first is not promoted in its place.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(Input, StandardButtonReportsAClickToItsParent) {
    HWND top = Top(0, 0, 200, 100);
    HWND button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10,
                                  60, 20, top, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    Pump();
    // Counts over the whole log, which is not cleared in between, so a second count of 1 means
    // that nothing was added. A report carries the button's identifier in the low word of wParam
    // and its handle in lParam.
    auto clicks = [&] {
        int n = 0;
        for (const Logged& l : Log())
            n += l.hwnd == top && l.message == WM_COMMAND && LOWORD(l.wParam) == 1 &&
                 l.lParam == reinterpret_cast<LPARAM>(button);
        return n;
    };
    Click(button, 5, 5);
    EXPECT_EQ(clicks(), 1);
    // Pressed on the button but released elsewhere: no click.
    DisplayMouseDown(ScreenPoint(button, 5, 5));
    // The button covers x 10 to 70 and y 10 to 30 in top, so (150, 50) is well outside. The
    // capture must be let go even though no click results.
    DisplayMouseUp(ScreenPoint(top, 150, 50));
    Pump();
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace
