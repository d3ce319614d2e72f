// A picture of the widgets together over the panel's colour, for a person to look at: the
// navigation pad, camera buttons in each of their four looks, and the clock.
#include "tests/widgets/widget_fixture.h"

#include "res/resource.h"
#include "widgets/clock_display.h"
#include "widgets/nav_panel.h"

#include <cstdio>
#include <string>

namespace {

std::tm Wednesday() {
    std::tm now{};
    now.tm_year = 2007 - 1900;
    now.tm_mon = 6;
    now.tm_mday = 11;
    now.tm_wday = 3;
    now.tm_hour = 14;
    now.tm_min = 5;
    now.tm_sec = 9;
    return now;
}

class WidgetsScreenshotTest : public WidgetTest {};

} // namespace

TEST_F(WidgetsScreenshotTest, PadButtonsAndClockTogether) {
    const ClockTimeSource previousSource = CClockDisplay::SetTimeSource(&Wednesday);
    CPanelWnd panel;
    ASSERT_TRUE(panel.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 420, 200), &m_frame, 1));
    CClockDisplay clock;
    ASSERT_TRUE(clock.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(240, 12, 400, 67),
                             &panel, 5053));
    CNavPanel pad;
    ASSERT_TRUE(pad.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(222, 80, 410, 192),
                           &panel, 5060));

    // Camera 1 to 4 in the looks Normal, Hover, Pressed and Disabled.
    CSkinButton cameras[4];
    for (int i = 0; i < 4; ++i) {
        const RECT dest{12 + 41 * i, 20, 52 + 41 * i, 44};
        const RECT source{10 * i, 0, 10 * i + 10, 6};
        MakeButton(cameras[i], dest, source, 5000 + i, IDS_TIP_CAMERA1 + i, nullptr, &panel);
    }
    // One pointer cannot light one button while it holds another down, so the hover look is
    // set directly; the press is a real one, held while the picture is taken.
    cameras[1].m_nState = 3;
    cameras[1].Invalidate();
    MoveTo(cameras[2].m_hWnd, 20, 20);
    Press(cameras[2].m_hWnd, 20, 20);
    cameras[3].EnableButton(FALSE);
    Pump();
    ASSERT_EQ(cameras[2].m_nState, 2);

    const WORD strips[] = {IDB_STRIP_NORMAL, IDB_STRIP_HOVER, IDB_STRIP_PRESSED,
                           IDB_STRIP_DISABLED};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ShowsBitmapRect(cameras[i].m_hWnd, 0, 0, BitmapPixels::OfResource(strips[i]),
                                    RECT{40 * i, 0, 40 * i + 40, 24}));
    }

    const std::string path = std::string(WIDGETS_SCREENSHOT_DIR) + "/widgets.png";
    EXPECT_TRUE(DisplayWriteScreenshot(panel.m_hWnd, path.c_str()));
    std::printf("screenshot: %s\n", path.c_str());

    Release(cameras[2].m_hWnd, 20, 20);
    pad.DestroyWindow();
    clock.DestroyWindow();
    panel.DestroyWindow();
    CClockDisplay::SetTimeSource(previousSource);
}
