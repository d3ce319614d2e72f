/*
 * Sends and posts messages between threads and checks who handles them, what the sender gets back
 * and when it stops waiting. A window belongs to the thread that created it, and a send from
 * elsewhere waits until that thread retrieves messages or the window goes away. Most tests put an
 * echo window on a second thread and use semaphores to make sure that it exists before its handle
 * is used. The handlers report through two atomics, since they run on a different thread from the
 * checks.
 */
#include "platform/sys/semaphore.h"
#include "platform/sys/thread.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>

namespace {

constexpr UINT kDouble = WM_USER;      // answers wParam * 2
constexpr UINT kQuit = WM_USER + 1;    // ends the owner's loop
constexpr UINT kAskBack = WM_USER + 2; // sends kDouble to the window in lParam, adds one
constexpr UINT kRecord = WM_USER + 3;  // counts

std::atomic<int> recorded{0};
std::atomic<DWORD> handledOn{0};

LRESULT EchoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kDouble:
        handledOn = GetCurrentThreadId();
        return static_cast<LRESULT>(wParam) * 2;
    case kQuit:
        PostQuitMessage(0);
        return 0;
    case kAskBack:
        // Runs on the owner's thread while the first sender is still waiting. It can finish only
        // if that sender handles messages sent to it in the meantime; otherwise both threads wait
        // for each other.
        return SendMessageA(reinterpret_cast<HWND>(lParam), kDouble, wParam, 0) + 1;
    case kRecord:
        ++recorded;
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// The class is registered once for the process, but the window belongs to the calling thread, so
// call this on the thread that is to handle its messages.
HWND MakeEcho() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA cls{};
        cls.lpfnWndProc = EchoProc;
        cls.lpszClassName = "EchoWindow";
        RegisterClassA(&cls);
        registered = true;
    }
    // Hidden top-level windows: these tests need queues, not pixels.
    return CreateWindowExA(0, "EchoWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

void RunLoop() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
}

// A thread with an echo window; it runs its message loop once told to.
class Owner {
public:
    explicit Owner(bool pump = true) {
        m_thread = std::thread([this, pump] {
            m_hwnd = MakeEcho();
            m_threadId = GetCurrentThreadId();
            ReleaseSemaphore(m_ready, 1, nullptr);
            if (!pump)
                WaitForSingleObject(m_go, INFINITE);
            RunLoop();
            DestroyWindow(m_hwnd);
        });
        // The thread fills in the handle and its identifier before releasing m_ready, so both can
        // be read without a lock once the constructor returns.
        WaitForSingleObject(m_ready, INFINITE);
    }
    // An owner that was never told to go still waits on m_go, so that is released first, or join
    // would hang. The quit message stays in the queue until the loop reaches it. The semaphores
    // are closed only after the thread has ended.
    ~Owner() {
        ReleaseSemaphore(m_go, 1, nullptr);
        PostMessageA(m_hwnd, kQuit, 0, 0);
        m_thread.join();
        CloseHandle(m_ready);
        CloseHandle(m_go);
    }
    void Go() { ReleaseSemaphore(m_go, 1, nullptr); }
    HWND hwnd() const { return m_hwnd; }
    DWORD threadId() const { return m_threadId; }

private:
    HANDLE m_ready = CreateSemaphore(nullptr, 0, 1, nullptr);
    // Room for two releases, because Go() and the destructor may each make one.
    HANDLE m_go = CreateSemaphore(nullptr, 0, 2, nullptr);
    HWND m_hwnd = nullptr;
    DWORD m_threadId = 0;
    std::thread m_thread;
};

TEST(MessageThreads, SendFromAnotherThreadIsHandledByTheOwner) {
    Owner owner;
    EXPECT_EQ(SendMessageA(owner.hwnd(), kDouble, 21, 0), 42);
    EXPECT_EQ(handledOn.load(), owner.threadId());
}

TEST(MessageThreads, WaitingSenderHandlesWhatIsSentBack) {
    Owner owner;
    HWND mine = MakeEcho();
    // The owner's handler sends to this thread's window while this thread waits for it.
    EXPECT_EQ(SendMessageA(owner.hwnd(), kAskBack, 5, reinterpret_cast<LPARAM>(mine)), 11);
    DestroyWindow(mine);
}

TEST(MessageThreads, PostFromAnotherThreadWakesTheOwner) {
    HWND mine = MakeEcho();
    std::thread poster([mine] {
        Sleep(50);
        PostMessageA(mine, kRecord, 0, 0);
    });
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, kRecord);
    poster.join();
    DestroyWindow(mine);
}

TEST(MessageThreads, AbortedSenderStopsWaitingAndItsMessageIsWithdrawn) {
    Owner owner(false); // not pumping: the send cannot be handled
    // The counter is shared by the whole process, so it is reset before use.
    recorded = 0;
    SendCancel cancel;
    // The abort has to come from another thread, as this one is blocked in the send. The 50 ms let
    // it start waiting first.
    std::thread stopper([&cancel] {
        Sleep(50);
        SendCancelAbort(&cancel);
    });
    EXPECT_EQ(SendMessageCancellable(owner.hwnd(), kRecord, 0, 0, &cancel), 0);
    EXPECT_TRUE(SendCancelAborted(&cancel));
    stopper.join();
    // Once aborted, later sends give up at once.
    EXPECT_EQ(SendMessageCancellable(owner.hwnd(), kDouble, 1, 0, &cancel), 0);
    owner.Go();
    // An answer of 4 shows that the owner is retrieving messages. The aborted kRecord was sent
    // earlier, so it would have been counted by now if it were still waiting.
    EXPECT_EQ(SendMessageA(owner.hwnd(), kDouble, 2, 0), 4); // the owner runs by now
    EXPECT_EQ(recorded.load(), 0);
}

TEST(MessageThreads, SenderIsReleasedWhenTheWindowGoesBeforeHandlingIt) {
    std::atomic<HWND> target{nullptr};
    HANDLE ready = CreateSemaphore(nullptr, 0, 1, nullptr);
    std::thread owner([&] {
        target = MakeEcho();
        ReleaseSemaphore(ready, 1, nullptr);
        // This thread never retrieves messages, so the send cannot be answered with 6. It has to
        // come back with 0 when the window goes, instead of waiting forever.
        Sleep(100); // the send below is waiting by now, unhandled
        DestroyWindow(target);
    });
    WaitForSingleObject(ready, INFINITE);
    EXPECT_EQ(SendMessageA(target, kDouble, 3, 0), 0);
    owner.join();
    CloseHandle(ready);
}

TEST(MessageThreads, WindowsOfAnEndedThreadRefuseMessages) {
    HWND left = nullptr;
    // The thread ends without destroying its window. The handle it leaves behind must be refused
    // at once, since nobody is left to answer a send.
    std::thread([&left] { left = MakeEcho(); }).join();
    EXPECT_FALSE(PostMessageA(left, kRecord, 0, 0));
    EXPECT_EQ(SendMessageA(left, kDouble, 1, 0), 0);
}

// Measures processor time of the calling thread alone, so neither waiting nor the poster's work
// counts.
double ThreadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

TEST(MessageThreads, IdleGetMessageSleeps) {
    HWND mine = MakeEcho();
    std::thread poster([mine] {
        Sleep(200);
        PostMessageA(mine, kRecord, 0, 0);
    });
    const double before = ThreadCpuMs();
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    const double spent = ThreadCpuMs() - before;
    poster.join();
    EXPECT_EQ(msg.message, kRecord);
    // The wait lasts about 200 ms, and a loop that kept polling would use up much of it. The limit
    // of 20 ms allows for the work of waking up.
    EXPECT_LT(spent, 20.0) << "GetMessageA used the processor while nothing was there";
    DestroyWindow(mine);
}

} // namespace
