// Visiting the window tree of another thread while that thread pumps: the procedure sends to
// the visited windows, and their owner changes the tree in its handler.
#include "platform/sys/semaphore.h"
#include "platform/sys/thread.h"
#include "platform/win/enum_child_windows.h"
#include "platform/win/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr UINT kTouch = WM_USER;    // answers the identifier times ten; 1 destroys sibling 2
constexpr UINT kQuit = WM_USER + 1; // ends the owner's loop

LRESULT TreeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kTouch: {
        const int id = GetDlgCtrlID(hwnd);
        if (id == 1)
            DestroyWindow(GetDlgItem(GetParent(hwnd), 2));
        return id * 10;
    }
    case kQuit:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

HWND Make(HWND parent, int id) {
    const DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_POPUP;
    return CreateWindowExA(0, "EnumTreeWindow", "", style, 0, 0, 10, 10, parent,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

struct Visit {
    DWORD thread = 0;
    bool onOneThread = true;
    std::vector<std::pair<int, LRESULT>> answers;
};

BOOL Touch(HWND hwnd, LPARAM lParam) {
    auto* visit = reinterpret_cast<Visit*>(lParam);
    if (GetCurrentThreadId() != visit->thread)
        visit->onOneThread = false;
    visit->answers.emplace_back(GetDlgCtrlID(hwnd), SendMessageA(hwnd, kTouch, 0, 0));
    return TRUE;
}

TEST(EnumChildWindowsThreads, VisitsAnotherThreadsTreeWhileItsOwnerPumps) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = TreeProc;
    cls.lpszClassName = "EnumTreeWindow";
    RegisterClassA(&cls);

    HANDLE ready = CreateSemaphore(nullptr, 0, 1, nullptr);
    std::atomic<HWND> top{nullptr};
    std::thread owner([&] {
        HWND t = Make(nullptr, 0);
        Make(t, 1);
        Make(Make(t, 2), 21);
        Make(t, 3);
        top = t;
        ReleaseSemaphore(ready, 1, nullptr);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0))
            DispatchMessageA(&msg);
        DestroyWindow(t);
    });
    WaitForSingleObject(ready, INFINITE);

    // Each send waits for the owner, which needs the window system's lock to retrieve it and to
    // destroy window 2: a visit that kept the lock would never finish.
    Visit visit;
    visit.thread = GetCurrentThreadId();
    EXPECT_TRUE(EnumChildWindows(top, Touch, reinterpret_cast<LPARAM>(&visit)));
    EXPECT_EQ(visit.answers, (std::vector<std::pair<int, LRESULT>>{{1, 10}, {3, 30}}));
    EXPECT_TRUE(visit.onOneThread);

    PostMessageA(top, kQuit, 0, 0);
    owner.join();
    CloseHandle(ready);
}

} // namespace
