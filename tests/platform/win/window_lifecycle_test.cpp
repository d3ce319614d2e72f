/*
 * Follows windows from creation to destruction and checks which messages each step sends, in what
 * order and with what arguments. Most tests make a top-level window, build children under it, act
 * on them and then compare the recorded log with the expected messages. The log also holds what
 * creation sent, so a test that looks at a single step clears it just before that step. Handlers
 * installed on a window let a test interfere from inside a message, for example by destroying the
 * window being served.
 */
#include "win_test_support.h"

#include "platform/win/messages.h"

using namespace wintest;

namespace {

class WindowLifecycle : public WinTest {};

TEST_F(WindowLifecycle, CreationSendsItsMessagesInThePlatformsOrder) {
    HWND top = Top(100, 50, 300, 200);
    Log().clear();
    HWND child = MakeChild(top, 10, 20, 30, 40, 7);
    ASSERT_NE(child, nullptr);
    // WM_SHOWWINDOW is among them because MakeChild creates visible windows by default.
    EXPECT_EQ(MessagesOf(child),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    for (const Logged& l : Log()) {
        if (l.hwnd == child && l.message == WM_SIZE) {
            EXPECT_EQ(l.lParam, MAKELPARAM(30, 40));
        } else if (l.hwnd == child && l.message == WM_MOVE) {
            // WM_MOVE carries the position within the parent's client area, not the screen
            // position.
            EXPECT_EQ(l.lParam, MAKELPARAM(10, 20));
        } else if (l.hwnd == child && l.message == WM_SHOWWINDOW) {
            EXPECT_EQ(l.wParam, static_cast<WPARAM>(TRUE));
        }
    }
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetDlgItem(top, 7), child);
    RECT r;
    // In screen coordinates the child starts at 100 + 10 = 110 and 50 + 20 = 70, and its size of
    // 30 by 40 gives the right and bottom edges 140 and 110.
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 70);
    EXPECT_EQ(r.right, 140);
    EXPECT_EQ(r.bottom, 110);
    POINT pt{150, 100};
    ScreenToClient(child, &pt);
    EXPECT_EQ(pt.x, 40);
    EXPECT_EQ(pt.y, 30);
}

TEST_F(WindowLifecycle, CreateStructCarriesTheCallersValues) {
    HWND top = Top(0, 0, 100, 100);
    int param = 0;
    CREATESTRUCTA seen{};
    // Set after the top-level window exists, so only the child gets this handler. The structure is
    // copied because lParam points to it only for the duration of the message. Returning false
    // lets creation go on.
    NextHandler() = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
        if (message == WM_CREATE)
            seen = *reinterpret_cast<CREATESTRUCTA*>(lParam);
        return false;
    };
    HWND child = CreateWindowExA(0, kClass, "name", WS_CHILD, 1, 2, 3, 4, top,
                                 reinterpret_cast<HMENU>(9), nullptr, &param);
    Track(child);
    EXPECT_EQ(seen.lpCreateParams, &param);
    EXPECT_EQ(seen.hwndParent, top);
    EXPECT_STREQ(seen.lpszName, "name");
    EXPECT_EQ(seen.x, 1);
    EXPECT_EQ(seen.cy, 4);
    EXPECT_EQ(seen.style, static_cast<LONG>(WS_CHILD));
}

TEST_F(WindowLifecycle, CreateAnsweredWithMinusOneFailsAndDestroysTheWindow) {
    HWND top = Top(0, 0, 100, 100);
    HWND failed = nullptr;
    NextHandler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
        // Noted on each message, since the failed creation returns null and the test could not
        // learn the handle otherwise.
        failed = hwnd;
        if (message != WM_CREATE)
            return false;
        *result = -1;
        return true;
    };
    Log().clear();
    EXPECT_EQ(MakeChild(top, 0, 0, 10, 10), nullptr);
    // The size, move and show messages are missing: creation stops at the answer to WM_CREATE and
    // goes straight to destruction.
    EXPECT_EQ(MessagesOf(failed),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(failed));
    EXPECT_EQ(GetDlgItem(top, 0), nullptr);
}

TEST_F(WindowLifecycle, CreationFailsWithoutClassOrParent) {
    EXPECT_EQ(
        CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    // The class exists here, but WS_CHILD demands a parent.
    EXPECT_EQ(
        CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

TEST_F(WindowLifecycle, DestroyGoesParentFirstThenNcDestroyChildrenFirst) {
    HWND top = Top(0, 0, 100, 100);
    HWND parent = MakeChild(top, 0, 0, 50, 50);
    HWND a = MakeChild(parent, 0, 0, 10, 10);
    HWND a1 = MakeChild(a, 0, 0, 5, 5);
    HWND b = MakeChild(parent, 20, 0, 10, 10);
    Log().clear();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& l : Log())
        order.emplace_back(l.hwnd, l.message);
    // The tree is parent with children a and b, and a1 inside a. WM_DESTROY visits it from the top
    // down, finishing a's branch before b. WM_NCDESTROY runs in exactly the reverse order, so a
    // window gets its last message after all its descendants.
    const std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY}, {a, WM_DESTROY},    {a1, WM_DESTROY},  {b, WM_DESTROY},
        {b, WM_NCDESTROY},    {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {parent, a, a1, b})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WindowLifecycle, OwnedWindowsGoWithTheirOwner) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10);
    // With WS_POPUP the window passed as parent becomes the owner, and GetParent reports it as
    // such.
    HWND owned =
        CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 10, 10, child, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetParent(owned), child);
    DestroyWindow(child);
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(WindowLifecycle, WindowDestroyedInsideItsOwnHandler) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10);
    // DestroyWindow sends WM_NCDESTROY from within this handler, which erases the handler's own
    // map entry. RecordingProc survives that because it runs a copy.
    Handlers()[child] = [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_USER)
            DestroyWindow(hwnd);
        return false;
    };
    PostMessageA(child, WM_USER, 0, 0);
    PostMessageA(child, WM_USER + 1, 0, 0); // still queued when its window goes
    // Leaves a paint pending too, so that destruction has both a posted message and an update area
    // to discard.
    InvalidateRect(child, nullptr, TRUE);
    Pump();
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(CountOf(child, WM_USER + 1), 0);
    EXPECT_EQ(CountOf(child, WM_PAINT), 0);
    // Sending to the stale handle is answered with 0, and the handle names no new window.
    EXPECT_EQ(SendMessageA(child, WM_USER, 0, 0), 0);
    HWND next = MakeChild(top, 0, 0, 10, 10);
    EXPECT_NE(next, child);
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowLifecycle, DestroyingTheParentFromAChildsDestroyHandlerIsHarmless) {
    HWND top = Top(0, 0, 100, 100);
    HWND parent = MakeChild(top, 0, 0, 50, 50);
    HWND child = MakeChild(parent, 0, 0, 10, 10);
    // The parent is already being destroyed when its child gets WM_DESTROY, so this call re-enters
    // a destruction in progress. It must report success without sending the messages a second
    // time, which the counts below check.
    Handlers()[child] = [parent](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_DESTROY) {
            EXPECT_TRUE(DestroyWindow(parent)); // already going: left to that destruction
        }
        return false;
    };
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(CountOf(parent, WM_DESTROY), 1);
    EXPECT_EQ(CountOf(child, WM_NCDESTROY), 1);
}

TEST_F(WindowLifecycle, ShowAndHideReportTheirChange) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10, 0, kClass, 0);
    EXPECT_FALSE(IsWindowVisible(child));
    // ShowWindow returns whether the window was visible before, not whether the call worked.
    EXPECT_FALSE(ShowWindow(child, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(child, SW_SHOW));
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    // One for the first show and one for the hide. Showing a visible window sends nothing, and
    // neither did the hidden creation.
    EXPECT_EQ(CountOf(child, WM_SHOWWINDOW), 2);
    ShowWindow(child, SW_SHOW);
    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child)); // an ancestor is hidden
}

TEST_F(WindowLifecycle, MoveSendsMoveAndSizeOnlyForWhatChanged) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10);
    Log().clear();
    MoveWindow(child, 5, 5, 10, 10, TRUE);
    EXPECT_EQ(MessagesOf(child), (std::vector<UINT>{WM_MOVE}));
    Log().clear();
    // Same position, but the width goes from 10 to 20.
    MoveWindow(child, 5, 5, 20, 10, TRUE);
    EXPECT_EQ(CountOf(child, WM_SIZE), 1);
    EXPECT_EQ(CountOf(child, WM_MOVE), 0);
}

TEST_F(WindowLifecycle, WindowLongsAndText) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10, 3);
    EXPECT_EQ(SetWindowLongPtrA(child, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_USERDATA), 1234);
    EXPECT_TRUE(GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE);

    // A lambda can become a WNDPROC only if it captures nothing, so the counter and the chained
    // procedure are statics. The counter is reset because statics outlive a repeated run of the
    // test.
    static int calls = 0;
    calls = 0;
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(child, GWLP_WNDPROC));
    static WNDPROC chained;
    chained = previous;
    WNDPROC subclass = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER + 5)
            ++calls;
        return CallWindowProcA(chained, h, m, w, l);
    };
    EXPECT_EQ(SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)),
              reinterpret_cast<LONG_PTR>(previous));
    SendMessageA(child, WM_USER + 5, 0, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CountOf(child, WM_USER + 5), 1); // the replaced procedure still got it

    EXPECT_TRUE(SetWindowTextA(child, "hello"));
    // Room for three characters and the terminator, while the length call still reports the full
    // text.
    char text[4];
    EXPECT_EQ(GetWindowTextA(child, text, sizeof text), 3);
    EXPECT_STREQ(text, "hel");
    EXPECT_EQ(GetWindowTextLengthA(child), 5);
}

TEST_F(WindowLifecycle, CreateHookRunsBeforeTheFirstMessage) {
    HWND top = Top(0, 0, 100, 100);
    struct Seen {
        HWND hwnd = nullptr;
        size_t logSize = 0;
    } seen;
    SetCreateWindowHook(
        [](HWND hwnd, const CREATESTRUCTA*, void* context) {
            auto* s = static_cast<Seen*>(context);
            s->hwnd = hwnd;
            s->logSize = Log().size();
        },
        &seen);
    // Drops the top-level window's messages, so a log size of 0 seen by the hook proves that it
    // ran before the child's WM_NCCREATE was recorded.
    Log().clear();
    HWND child = MakeChild(top, 0, 0, 10, 10);
    // The hook holds a pointer to a local of this test, so it must be gone before the test
    // returns.
    SetCreateWindowHook(nullptr, nullptr);
    EXPECT_EQ(seen.hwnd, child);
    EXPECT_EQ(seen.logSize, 0u);
}

} // namespace
