#include "platform/sys/semaphore.h"
#include "platform/sys/thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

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
    WaitForSingleObject(t, INFINITE);
    EXPECT_EQ(inside, returned);
    EXPECT_NE(inside, GetCurrentThreadId());
    CloseHandle(t);
}

TEST(Thread, HandleMayBeClosedWhileTheThreadRuns) {
    HANDLE go = CreateSemaphore(nullptr, 0, 1, nullptr);
    HANDLE t = CreateThread(nullptr, 0, WaitForGo, go, 0, nullptr);
    CloseHandle(t); // the thread keeps its own reference
    ReleaseSemaphore(go, 1, nullptr);
    Sleep(20);
    CloseHandle(go);
}

} // namespace
