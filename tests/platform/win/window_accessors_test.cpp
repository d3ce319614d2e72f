/*
 * Checks the calls that read or change one window's data: coordinate conversion, window longs and
 * text. The tests run tables of cases against a child of a fresh top-level window, which the
 * fixture destroys afterwards together with its children. Each test then destroys a window and
 * calls again with the stale handle, expecting a failure result and, where a point or buffer is
 * passed, that it is left untouched.
 */
#include "win_test_support.h"

#include "platform/win/messages.h"

#include <cstring>

using namespace wintest;

namespace {

class WindowAccessors : public WinTest {};

TEST_F(WindowAccessors, PointsMoveBetweenClientAndScreenByEveryAncestor) {
    HWND top = Top(100, 50, 300, 200);
    HWND child = MakeChild(top, 10, 20, 100, 100);
    HWND grandchild = MakeChild(child, 3, 4, 20, 20);
    struct Case {
        HWND hwnd;
        POINT client;
        POINT screen;
    };
    // Offsets add up along the parent chain: for the grandchild x is 100 + 10 + 3 + 1 = 114 and y
    // is 50 + 20 + 4 + 2 = 76. The last row shows that points outside the client area, and off the
    // screen, convert the same way: 50 + 20 + 4 - 80 = -6.
    const Case cases[] = {
        {top, {1, 2}, {101, 52}},
        {child, {1, 2}, {111, 72}},
        {grandchild, {1, 2}, {114, 76}},
        {grandchild, {-20, -80}, {93, -6}},
    };
    for (const Case& c : cases) {
        POINT p = c.client;
        EXPECT_TRUE(ClientToScreen(c.hwnd, &p));
        EXPECT_EQ(p.x, c.screen.x);
        EXPECT_EQ(p.y, c.screen.y);
        // Converts the result of the first call, so the pair must cancel out exactly.
        EXPECT_TRUE(ScreenToClient(c.hwnd, &p));
        EXPECT_EQ(p.x, c.client.x);
        EXPECT_EQ(p.y, c.client.y);
    }
    EXPECT_FALSE(ClientToScreen(child, nullptr));
    EXPECT_FALSE(ScreenToClient(child, nullptr));
    DestroyWindow(grandchild);
    POINT untouched{7, 8};
    EXPECT_FALSE(ClientToScreen(grandchild, &untouched));
    EXPECT_FALSE(ScreenToClient(grandchild, &untouched));
    EXPECT_EQ(untouched.x, 7);
    EXPECT_EQ(untouched.y, 8);
}

// Gives the GWLP_WNDPROC case an address that differs from the class's procedure. It still
// forwards, since the window may get messages while it is installed.
LRESULT OtherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(WindowAccessors, EachLongIsSetAndReadBackAndTheOldValueReturned) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10, 3);
    // Only its address matters, as a recognisable instance value.
    static int instanceTag;
    struct Case {
        int index;
        LONG_PTR value;
        LONG_PTR readBack; // what the window keeps of the value
    };
    // The GWL_STYLE case asks for WS_DISABLED and leaves out WS_VISIBLE. The window must refuse
    // both changes yet keep the plain bit 0x0001, hence visibleChild | 0x0001.
    const LONG_PTR visibleChild = static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE);
    const Case cases[] = {
        {GWLP_USERDATA, 1234, 1234},
        {GWLP_ID, 9, 9},
        {GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(&instanceTag),
         reinterpret_cast<LONG_PTR>(&instanceTag)},
        {GWL_EXSTYLE, 0x20, 0x20},
        // Visibility and the enabled state stay as they are: only their own calls change them.
        {GWL_STYLE, static_cast<LONG_PTR>(WS_CHILD | WS_DISABLED | 0x0001), visibleChild | 0x0001},
        {GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OtherProc),
         reinterpret_cast<LONG_PTR>(OtherProc)},
        {12345, 77, 0}, // no such long
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const LONG_PTR before = GetWindowLongPtrA(child, c.index);
        EXPECT_EQ(SetWindowLongPtrA(child, c.index, c.value), before);
        EXPECT_EQ(GetWindowLongPtrA(child, c.index), c.readBack);
        // Putting the old value back returns what was really kept, not what was passed, and leaves
        // the window unchanged for the next case. For the unknown index all four calls give 0.
        EXPECT_EQ(SetWindowLongPtrA(child, c.index, before), c.readBack);
        EXPECT_EQ(GetWindowLongPtrA(child, c.index), before);
    }
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_ID), 3);
    EXPECT_TRUE(IsWindowVisible(child));
    DestroyWindow(child);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_USERDATA), 0);
    EXPECT_EQ(SetWindowLongPtrA(child, GWLP_USERDATA, 5), 0);
}

// GetWindowTextA and the default handling of WM_GETTEXT give the same copy of the text.
TEST_F(WindowAccessors, TextIsCopiedUpToTheBufferLessItsTerminator) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10);
    ASSERT_TRUE(SetWindowTextA(child, "hello"));
    struct Case {
        int maxCount;
        int length;
        const char* text; // null: the buffer is left as it was
    };
    // The count includes the terminator: 3 leaves room for "he", 6 just fits "hello", and 1 yields
    // an empty string. Zero and negative counts write nothing at all.
    const Case cases[] = {
        {-1, 0, nullptr}, {0, 0, nullptr}, {1, 0, ""},        {3, 2, "he"},
        {5, 4, "hell"},   {6, 5, "hello"}, {100, 5, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxCount);
        char direct[8];
        char sent[8];
        // The filler tells an untouched buffer from one that received an empty string, which would
        // start with a terminator.
        std::memset(direct, 'x', sizeof direct);
        std::memset(sent, 'x', sizeof sent);
        // The buffers are smaller than the largest count, which is safe only because the text
        // is shorter than both.
        EXPECT_EQ(GetWindowTextA(child, direct, c.maxCount), c.length);
        EXPECT_EQ(SendMessageA(child, WM_GETTEXT, static_cast<WPARAM>(c.maxCount),
                               reinterpret_cast<LPARAM>(sent)),
                  c.length);
        if (c.text == nullptr) {
            EXPECT_EQ(direct[0], 'x');
            EXPECT_EQ(sent[0], 'x');
        } else {
            EXPECT_STREQ(direct, c.text);
            EXPECT_STREQ(sent, c.text);
        }
    }
    EXPECT_EQ(GetWindowTextA(child, nullptr, 10), 0);
    EXPECT_EQ(SendMessageA(child, WM_GETTEXT, 10, 0), 0);
    DestroyWindow(child);
    char gone[8] = "x";
    EXPECT_EQ(GetWindowTextA(child, gone, sizeof gone), 0);
    EXPECT_STREQ(gone, "x");
}

} // namespace
