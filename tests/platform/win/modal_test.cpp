/*
 * Exercises RunModalLoop, EndDialog and MessageBoxA on windows the tests make themselves.
 * RunModalLoop blocks the test body, so a timer procedure works from inside the loop: it records
 * what holds there, then ends the dialog or destroys it. The checks follow once the loop has
 * returned its result, which is EndDialog's value or -1.
 */
#include "win_test_support.h"

#include "platform/win/dialog.h"
#include "platform/win/timer.h"

#include <cstring>

using namespace wintest;

namespace {

class Modal : public WinTest {};

// The timer lambdas must convert to a plain function pointer, so they capture nothing and exchange
// state with the tests through these globals.
HWND g_owner;
HWND g_dialog;
int g_ticks;
bool g_ownerEnabledInside;
HWND g_activeInside;

TEST_F(Modal, LoopDisablesTheOwnerUntilEndDialog) {
    g_owner = Top(0, 0, 200, 200);
    g_dialog = CreateWindowExA(0, WC_DIALOG, "About", WS_POPUP | WS_CAPTION, 20, 20, 100, 60,
                               g_owner, nullptr, nullptr, nullptr);
    Track(g_dialog);
    g_ticks = 0;
    SetTimer(g_dialog, 1, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        // Tick 1 looks and clicks, tick 2 leaves another 20 ms in which a wrongly delivered click
        // would be logged, and tick 3 ends the loop with 7.
        if (++g_ticks == 1) {
            g_ownerEnabledInside = IsWindowEnabled(g_owner) != FALSE;
            g_activeInside = GetActiveWindow();
            // A click on the disabled owner goes nowhere.
            DisplayMouseDown(ScreenPoint(g_owner, 150, 150));
            DisplayMouseUp(ScreenPoint(g_owner, 150, 150));
        } else if (g_ticks == 3) {
            EndDialog(g_dialog, 7);
        }
    });
    EXPECT_EQ(RunModalLoop(g_dialog, g_owner), 7);
    KillTimer(g_dialog, 1);
    EXPECT_FALSE(g_ownerEnabledInside);
    EXPECT_EQ(g_activeInside, g_dialog);
    EXPECT_EQ(CountOf(g_owner, WM_LBUTTONDOWN), 0);
    EXPECT_TRUE(IsWindowEnabled(g_owner));
    EXPECT_EQ(GetActiveWindow(), g_owner);
    EXPECT_TRUE(IsWindow(g_dialog));
    EXPECT_FALSE(IsWindowVisible(g_dialog));
}

TEST_F(Modal, DialogDestroyedOrQuitEndsTheLoopWithMinusOne) {
    g_dialog = CreateWindowExA(0, WC_DIALOG, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
    SetTimer(g_dialog, 1, 10, [](HWND h, UINT, UINT_PTR, DWORD) { DestroyWindow(h); });
    EXPECT_EQ(RunModalLoop(g_dialog, nullptr), -1);
    EXPECT_FALSE(IsWindow(g_dialog));

    g_dialog = CreateWindowExA(0, WC_DIALOG, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
    Track(g_dialog);
    // The quit message is queued before the loop starts, so the loop meets it without any timer.
    PostQuitMessage(5);
    EXPECT_EQ(RunModalLoop(g_dialog, nullptr), -1);
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0)); // posted again for the outer loop
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(Modal, MessageBoxIsRecordedAndAnsweredOk) {
    // Boxes recorded earlier in the process stay in the list, so the checks index from the first
    // free entry.
    int count = 0;
    while (DisplayMessageBoxText(count) != nullptr)
        ++count;
    EXPECT_EQ(MessageBoxA(nullptr, "Bad URL format", "NALVWEB", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "Bad Web Proxy URL format", nullptr, MB_OK), IDOK);
    EXPECT_STREQ(DisplayMessageBoxText(count), "NALVWEB: Bad URL format");
    EXPECT_STREQ(DisplayMessageBoxText(count + 1), "Error: Bad Web Proxy URL format");
    EXPECT_EQ(DisplayMessageBoxText(count + 2), nullptr);
}

} // namespace
