/*
 * Tests the tooltip control through a tool window that relays its mouse messages, as an
 * application would. The fixture builds the windows, AddTool registers the tool and its text, and
 * RestOnTool holds the pointer still until the tip is due. The tests then check when the tip
 * appears, what it covers, and how it is placed near an edge. Time is real here, so each wait adds
 * 200 ms to the control's delay.
 */
#include "win_test_support.h"

#include "platform/win/tooltip.h"

using namespace wintest;

namespace {

const COLORREF kGreen = RGB(0, 200, 0);

class Tooltip : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        m_top = Top(100, 50, 300, 200);
        m_tool = MakeChild(m_top, 20, 20, 60, 30);
        // The tool ends at y 50 and this child starts at 52, so a tip below the pointer lies over
        // it. Its green makes it plain whether the tip is drawn on top and whether the area is
        // restored afterwards.
        m_under = MakeChild(m_top, 0, 52, 300, 148); // where the tip will show
        PaintSolid(m_under, kGreen);
        Pump();
        m_tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, m_tool, nullptr,
                                nullptr, nullptr);
        Track(m_tip);
        // Like a skin button: every mouse message of the tool goes to the tip first.
        const HWND tip = m_tip;
        // The tip's handle is captured by value, and returning false lets the tool still process
        // the message in the normal way.
        Handlers()[m_tool] = [tip](HWND h, UINT message, WPARAM w, LPARAM l, LRESULT*) {
            // The four consecutive codes for moving, pressing, releasing and double-clicking the
            // left button.
            if (message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK) {
                MSG msg{h, message, w, l, 0, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}};
                // SendMessageA returns only when the tip has dealt with the message, so passing
                // the address of a local is fine.
                SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
            }
            return false;
        };
    }

    void AddTool(const char* text) {
        TOOLINFOA info{};
        info.cbSize = sizeof info;
        info.hwnd = m_tool;
        info.uId = 1;
        // The tool's active area is its whole client area, 60 x 30. The window handle and uId
        // together name the tool, and a later update must repeat both.
        GetClientRect(m_tool, &info.rect);
        info.lpszText = const_cast<LPSTR>(text);
        EXPECT_TRUE(SendMessageA(m_tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
        SendMessageA(m_tip, TTM_ACTIVATE, TRUE, 0);
    }

    void RestOnTool() {
        // The middle of the 60 x 30 tool, which is (50, 35) in the top-level window.
        DisplayMouseMove(ScreenPoint(m_tool, 30, 15));
        Pump();
        PumpFor(TOOLTIP_INITIAL_DELAY_MS + 200);
    }

    // Where the tip is, in the top-level window's client coordinates.
    RECT TipInTop() {
        // GetWindowRect gives screen coordinates; the tests read pixels through the top-level
        // window, so both corners are converted to its client area.
        RECT r;
        GetWindowRect(m_tip, &r);
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(m_top, &a);
        ScreenToClient(m_top, &b);
        return RECT{a.x, a.y, b.x, b.y};
    }

    HWND m_top = nullptr, m_tool = nullptr, m_under = nullptr, m_tip = nullptr;
};

TEST_F(Tooltip, ShowsItsTextAfterThePointerRestsAboveEveryWindow) {
    EXPECT_EQ(SendMessageA(m_tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    AddTool("Up");
    EXPECT_EQ(SendMessageA(m_tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    DisplayMouseMove(ScreenPoint(m_tool, 30, 15));
    Pump();
    EXPECT_FALSE(IsWindowVisible(m_tip)); // not before the rest time
    PumpFor(TOOLTIP_INITIAL_DELAY_MS + 200);
    ASSERT_TRUE(IsWindowVisible(m_tip));

    const RECT tip = TipInTop();
    const POINT pointer = ScreenPoint(m_tool, 30, 15);
    RECT onScreen;
    GetWindowRect(m_tip, &onScreen);
    EXPECT_NEAR(onScreen.left, pointer.x, 2);
    EXPECT_GT(onScreen.top, pointer.y); // below the pointer
    EXPECT_LT(onScreen.top, pointer.y + 40);
    // Above the green child: the tip's face, its frame and some text.
    const DWORD face = Rgb(GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(PixelAt(m_top, tip.left + 2, tip.top + 2), face);
    EXPECT_NE(PixelAt(m_top, tip.left, tip.top), Rgb(kGreen));
    int inked = 0;
    // Skips the one-pixel frame, so that only pixels of the text can differ from the face colour.
    for (int y = tip.top + 1; y < tip.bottom - 1; ++y) {
        for (int x = tip.left + 1; x < tip.right - 1; ++x)
            inked += PixelAt(m_top, x, y) != face;
    }
    EXPECT_GT(inked, 5);

    // Leaving the tool for a window that relays nothing hides it; the green shows again.
    DisplayMouseMove(ScreenPoint(m_under, 250, 100));
    Pump();
    EXPECT_FALSE(IsWindowVisible(m_tip));
    EXPECT_EQ(PixelAt(m_top, tip.left + 2, tip.top + 2), Rgb(kGreen));
}

TEST_F(Tooltip, PressHidesIt) {
    AddTool("Close");
    RestOnTool();
    ASSERT_TRUE(IsWindowVisible(m_tip));
    DisplayMouseDown(ScreenPoint(m_tool, 30, 15));
    Pump();
    EXPECT_FALSE(IsWindowVisible(m_tip));
    DisplayMouseUp(ScreenPoint(m_tool, 30, 15));
    Pump();
}

TEST_F(Tooltip, NoTipWhenInactiveOrWithoutItsWindowActive) {
    AddTool("Up");
    // AddTool has just activated the tip, so it is switched off again here.
    SendMessageA(m_tip, TTM_ACTIVATE, FALSE, 0);
    RestOnTool();
    EXPECT_FALSE(IsWindowVisible(m_tip));

    SendMessageA(m_tip, TTM_ACTIVATE, TRUE, 0);
    DisplaySetFocus(nullptr); // another application in front
    // A different spot from the one RestOnTool used, so that the pointer really moves and the tool
    // has a new message to relay.
    DisplayMouseMove(ScreenPoint(m_tool, 10, 10));
    Pump();
    PumpFor(TOOLTIP_INITIAL_DELAY_MS + 200);
    EXPECT_FALSE(IsWindowVisible(m_tip));
}

TEST_F(Tooltip, UpdatedTextKeepsTheToolsRectangle) {
    AddTool("Up");
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = m_tool;
    info.uId = 1;
    info.lpszText = const_cast<LPSTR>("A much longer text");
    const RECT before = TipInTop();
    // The rectangle in info is all zero here. If the update stored it along with the text, the
    // pointer would rest outside the tool and no tip would come up below.
    SendMessageA(m_tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(SendMessageA(m_tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    RestOnTool();
    ASSERT_TRUE(IsWindowVisible(m_tip));
    const RECT after = TipInTop();
    EXPECT_GT(after.right - after.left, 60); // sized for the new, longer text
    (void)before;
}

} // namespace

namespace {

TEST_F(Tooltip, ATipThatWouldCrossItsFramesEdgeIsMovedInside) {
    AddTool("A tip wider than the room left");
    // In two of the three positions the tool lies within this child's area, so the child is hidden
    // to keep it from coming between the pointer and the tool.
    ShowWindow(m_under, SW_HIDE);
    // Near the right edge, the bottom right corner and the bottom edge of the 300 x 200 client
    // area.
    for (const POINT rest : {POINT{298, 25}, POINT{298, 198}, POINT{150, 198}}) {
        SCOPED_TRACE(::testing::Message() << rest.x << "," << rest.y);
        // Puts the tool's pixel (30, 15), its last one at a size of 31 x 16, exactly at the
        // resting point. For (298, 25) the tool runs from 268,10 to 299,26 and so stays inside the
        // frame.
        MoveWindow(m_tool, rest.x - 30, rest.y - 15, 31, 16, TRUE);
        // Takes the pointer off the tool first, so each round starts without the previous tip and
        // has its full rest time.
        DisplayMouseMove(ScreenPoint(m_top, 5, 5));
        Pump();
        DisplayMouseMove(ScreenPoint(m_tool, 30, 15));
        Pump();
        PumpFor(TOOLTIP_INITIAL_DELAY_MS + 200);
        ASSERT_TRUE(IsWindowVisible(m_tip));
        const RECT tip = TipInTop();
        // The tip's right and bottom are exclusive, so 300 and 200 still count as inside.
        EXPECT_GE(tip.left, 0);
        EXPECT_GE(tip.top, 0);
        EXPECT_LE(tip.right, 300);
        EXPECT_LE(tip.bottom, 200);
        // Its right and bottom edges are drawn, not cut.
        EXPECT_NE(PixelAt(m_top, tip.right - 1, tip.top + 2), Rgb(GetSysColor(COLOR_INFOBK)));
        EXPECT_NE(PixelAt(m_top, tip.left + 2, tip.bottom - 1), Rgb(GetSysColor(COLOR_INFOBK)));
    }
}

} // namespace
