/*
 * Checks the order in which a thread's own queue gives out messages, and how timers feed it.
 * Posted messages come out first, then painting, then timers, whatever the order in which they
 * were asked for. Timers produce something only while the thread retrieves messages, so tests
 * sleep to let one fall due and then pump to see it. Those waits are real time, and the periods
 * are chosen against them.
 */
#include "win_test_support.h"

#include "platform/sys/thread.h"
#include "platform/win/timer.h"

using namespace wintest;

namespace {

class MessageQueue : public WinTest {};

// Empties the queue and returns the messages in the order they came out. Each one has to be
// dispatched: peeking does not take WM_PAINT away, so it would keep coming back until the window's
// procedure has painted.
std::vector<UINT> Drain() {
    std::vector<UINT> seen;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        seen.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    return seen;
}

TEST_F(MessageQueue, PostedComeFirstInOrderThenPaintThenTimers) {
    HWND top = Top(0, 0, 50, 50);
    // Clears what creating the window left behind, so that only the messages below are counted.
    Pump();
    SetTimer(top, 1, 10, nullptr);
    // Makes the 10 ms timer due before anything is posted, yet it is still expected last.
    Sleep(30);
    InvalidateRect(top, nullptr, FALSE);
    PostMessageA(top, WM_USER + 1, 0, 0);
    PostMessageA(nullptr, WM_USER + 2, 0, 0); // a thread message
    PostMessageA(top, WM_USER + 3, 0, 0);
    EXPECT_EQ(Drain(),
              (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_PAINT, WM_TIMER}));
    KillTimer(top, 1);
}

TEST_F(MessageQueue, QuitArrivesAfterThePostedMessages) {
    HWND top = Top(0, 0, 50, 50);
    PostMessageA(top, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    // GetMessageA returns false for WM_QUIT, which is what ends a message loop. The exit code
    // passed to PostQuitMessage arrives in wParam.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageQueue, PreTranslateHookIsOfferedEveryDispatchAndCanKeepOne) {
    HWND top = Top(0, 0, 50, 50);
    // The hook is a plain function pointer, so its lambda cannot capture and has to use a static.
    // That outlives the test, hence the clear.
    static std::vector<UINT> offered;
    offered.clear();
    SetPreTranslateHook([](MSG* msg) -> BOOL {
        offered.push_back(msg->message);
        // TRUE keeps the message from its window: the second one is offered to the hook but never
        // logged.
        return msg->message == WM_USER + 1;
    });
    Log().clear();
    PostMessageA(top, WM_USER, 0, 0);
    PostMessageA(top, WM_USER + 1, 0, 0);
    Pump();
    SetPreTranslateHook(nullptr);
    EXPECT_EQ(offered, (std::vector<UINT>{WM_USER, WM_USER + 1}));
    EXPECT_EQ(CountOf(top, WM_USER), 1);
    EXPECT_EQ(CountOf(top, WM_USER + 1), 0);
}

TEST_F(MessageQueue, SendToOwnThreadRunsTheProcedureAtOnce) {
    HWND top = Top(0, 0, 50, 50);
    // The result is written for every message but counts only where the handler answers true. With
    // no Pump in between, the send itself must return 21 * 2 = 42.
    Handlers()[top] = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        *result = static_cast<LRESULT>(wParam) * 2;
        return message == WM_USER;
    };
    EXPECT_EQ(SendMessageA(top, WM_USER, 21, 0), 42);
}

class Timers : public WinTest {};

TEST_F(Timers, FiresAfterItsPeriodAndKeepsFiring) {
    HWND top = Top(0, 0, 50, 50);
    SetTimer(top, 7, 40, nullptr);
    // Pumped well within the first 40 ms, so nothing may have fired yet. The 300 ms below have
    // room for seven periods, and asking for two leaves slack for a slow machine.
    Pump();
    EXPECT_EQ(CountOf(top, WM_TIMER), 0);
    PumpFor(300);
    EXPECT_GE(CountOf(top, WM_TIMER), 2);
    for (const Logged& l : Log()) {
        if (l.message == WM_TIMER) {
            EXPECT_EQ(l.wParam, 7u);
        }
    }
    KillTimer(top, 7);
}

TEST_F(Timers, MissedPeriodsGiveOneTimerMessage) {
    HWND top = Top(0, 0, 50, 50);
    SetTimer(top, 1, 10, nullptr);
    Sleep(200); // twenty periods with nobody retrieving
    Pump();
    EXPECT_EQ(CountOf(top, WM_TIMER), 1);
    KillTimer(top, 1);
}

TEST_F(Timers, KillTimerStopsItEvenWhenDue) {
    HWND top = Top(0, 0, 50, 50);
    SetTimer(top, 1, 10, nullptr);
    Sleep(30);
    // The timer is overdue by now, but its message has not been retrieved, and killing it must
    // drop that one too. The second call finds no timer and returns FALSE.
    EXPECT_TRUE(KillTimer(top, 1));
    EXPECT_FALSE(KillTimer(top, 1));
    PumpFor(50);
    EXPECT_EQ(CountOf(top, WM_TIMER), 0);
}

TEST_F(Timers, TimerProcedureIsCalledInsteadOfTheWindow) {
    HWND top = Top(0, 0, 50, 50);
    static int calls = 0;
    calls = 0;
    SetTimer(top, 2, 10, [](HWND, UINT message, UINT_PTR id, DWORD) {
        if (message == WM_TIMER && id == 2)
            ++calls;
    });
    Sleep(20);
    Pump();
    KillTimer(top, 2);
    // Two periods have passed, but they give one call, as missed periods do for messages.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CountOf(top, WM_TIMER), 0);
}

TEST_F(Timers, DestroyedWindowsTimersStop) {
    HWND top = Top(0, 0, 50, 50);
    HWND child = MakeChild(top, 0, 0, 5, 5);
    SetTimer(child, 1, 10, nullptr);
    DestroyWindow(child);
    // FALSE means that the timer was already gone along with its window.
    EXPECT_FALSE(KillTimer(child, 1));
}

} // namespace
