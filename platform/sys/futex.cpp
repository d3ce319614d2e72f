/*
 * Both wrappers drop the result of the raw futex system call, so a waiter learns why it woke only
 * by reading the word again.
 */
#include "platform/sys/futex.h"

#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

void FutexWait(std::atomic<int32_t>* word, int32_t expected, int64_t timeoutMs) {
    timespec ts{};
    timespec* pts = nullptr;
    if (timeoutMs >= 0) {
        ts.tv_sec = static_cast<time_t>(timeoutMs / 1000);
        // 1500 ms becomes 1 s and 500000000 ns.
        ts.tv_nsec = static_cast<long>((timeoutMs % 1000) * 1000000);
        pts = &ts;
    }
    syscall(SYS_futex, reinterpret_cast<int32_t*>(word), FUTEX_WAIT_PRIVATE, expected, pts, nullptr,
            0);
}

void FutexWake(std::atomic<int32_t>* word, int32_t count) {
    // A count of 0 or less wakes every sleeper.
    syscall(SYS_futex, reinterpret_cast<int32_t*>(word), FUTEX_WAKE_PRIVATE,
            count > 0 ? count : INT_MAX, nullptr, nullptr, 0);
}
