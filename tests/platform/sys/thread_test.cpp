/*
 * Runs threads through the Win32-style calls and follows them by their handles: waiting for the
 * end, exit codes, identifiers and early closing. Semaphores decide when a thread may go on, so
 * the order of events does not hang on timing.
 */
#include "platform/sys/semaphore.h"
#include "platform/sys/thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Holds the thread until the test releases the semaphore, so the test can look at it while it is
// surely running.
DWORD WaitForGo(LPVOID arg) {
    WaitForSingleObject(static_cast<HANDLE>(arg), INFINITE);
    return 42;
}

TEST(Thread, HandleIsSignalledWhenTheThreadEnds) {
    HANDLE go = CreateSemaphore(nullptr, 0, 1, nullptr);
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, WaitForGo, go, 0, &id);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, 0u);
    // The thread cannot end before the release below, so this wait must time out and no exit code
    // is available yet.
    EXPECT_EQ(WaitForSingleObject(t, 20), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(t, &code));
    ReleaseSemaphore(go, 1, nullptr);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 42u);
    CloseHandle(t);
    CloseHandle(go);
}

DWORD ReportId(LPVOID arg) {
    *static_cast<DWORD*>(arg) = GetCurrentThreadId();
    return 0;
}

TEST(Thread, IdentifierSeenInsideMatchesTheOneReturned) {
    DWORD inside = 0, returned = 0;
    HANDLE t = CreateThread(nullptr, 0, ReportId, &inside, 0, &returned);
    // Also guarantees that inside has been written before it is read.
    WaitForSingleObject(t, INFINITE);
    EXPECT_EQ(inside, returned);
    EXPECT_NE(inside, GetCurrentThreadId());
    CloseHandle(t);
}

struct Relay {
    HANDLE go;
    HANDLE done;
};

DWORD PassItOn(LPVOID arg) {
    auto* relay = static_cast<Relay*>(arg);
    WaitForSingleObject(relay->go, INFINITE);
    // The last use of relay: once done is signalled, the round may close both semaphores and its
    // local object goes away.
    ReleaseSemaphore(relay->done, 1, nullptr);
    return 0;
}

// The semaphore is closed as soon as its wait returns, while the releasing thread may still be
// inside ReleaseSemaphore, and the thread's handle while the thread runs.
TEST(Thread, HandlesMayBeClosedWhileTheThreadStillUsesThem) {
    // Repeated because the overlap between release and close depends on scheduling.
    for (int round = 0; round < 200; ++round) {
        Relay relay{CreateSemaphore(nullptr, 0, 1, nullptr),
                    CreateSemaphore(nullptr, 0, 1, nullptr)};
        HANDLE t = CreateThread(nullptr, 0, PassItOn, &relay, 0, nullptr);
        CloseHandle(t); // the thread keeps its own reference
        ReleaseSemaphore(relay.go, 1, nullptr);
        WaitForSingleObject(relay.done, INFINITE);
        CloseHandle(relay.done);
        CloseHandle(relay.go);
    }
}

} // namespace
