/*
 * Checks counting semaphores through the Win32-style calls: limits on creation, release up to the
 * maximum, timed waits, and many threads competing for single releases. Waits with a time of 0
 * serve to read the count without blocking.
 */
#include "platform/sys/semaphore.h"
#include "platform/sys/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(Semaphore, RejectsInconsistentCounts) {
    EXPECT_EQ(CreateSemaphore(nullptr, -1, 5, nullptr), nullptr);
    EXPECT_EQ(CreateSemaphore(nullptr, 0, 0, nullptr), nullptr);
    EXPECT_EQ(CreateSemaphore(nullptr, 6, 5, nullptr), nullptr);
}

// The count goes from 1 to 3 and the former 1 is reported. One more would make 4, so it is
// refused, and exactly three waits then succeed.
TEST(Semaphore, ReleaseBeyondTheMaximumFailsAndChangesNothing) {
    HANDLE s = CreateSemaphore(nullptr, 1, 3, nullptr);
    ASSERT_NE(s, nullptr);
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(s, 2, &previous));
    EXPECT_EQ(previous, 1);
    EXPECT_FALSE(ReleaseSemaphore(s, 1, &previous));
    EXPECT_FALSE(ReleaseSemaphore(s, 0, nullptr));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
    CloseHandle(s);
}

TEST(Semaphore, TimedWaitReturnsAfterItsTime) {
    HANDLE s = CreateSemaphore(nullptr, 0, 1, nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(s, 50), WAIT_TIMEOUT);
    // A steady clock is used because changes to the system time would distort the measurement.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    CloseHandle(s);
}

// Eight threads take 2000 each, so 16000 successful releases must match 16000 waits, with nothing
// left over. The maximum of 128 makes releases fail now and then, and those are not counted.
TEST(Semaphore, EveryReleaseWakesExactlyOneWaiterAcrossThreads) {
    HANDLE s = CreateSemaphore(nullptr, 0, 128, nullptr);
    constexpr int kWaiters = 8, kRounds = 2000;
    std::atomic<int> taken{0};
    std::vector<std::thread> waiters;
    for (int w = 0; w < kWaiters; ++w)
        waiters.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                ASSERT_EQ(WaitForSingleObject(s, INFINITE), WAIT_OBJECT_0);
                taken.fetch_add(1);
            }
        });
    for (int released = 0; released < kWaiters * kRounds;) {
        if (ReleaseSemaphore(s, 1, nullptr))
            ++released;
        else
            std::this_thread::yield(); // at the maximum: the waiters catch up
    }
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(taken.load(), kWaiters * kRounds);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
    CloseHandle(s);
}

TEST(Handle, NullHandleFails) {
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

} // namespace
