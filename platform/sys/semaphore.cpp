#include "platform/sys/semaphore.h"

#include "platform/sys/futex.h"

#include <chrono>

namespace {

constexpr int kSpinTries = 200;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// The count lives in one futex word: a wait takes a unit with a compare-and-swap and sleeps in
// the kernel only while the count is 0; a release wakes sleepers only when there are any.
struct Semaphore final : KernelObject {
    Semaphore(LONG initial, LONG maximum)
        : KernelObject(KernelObjectType::Semaphore), count(initial), maximum(maximum) {}

    bool TryTake() {
        int32_t c = count.load(std::memory_order_relaxed);
        while (c > 0) {
            if (count.compare_exchange_weak(c, c - 1, std::memory_order_acquire,
                                            std::memory_order_relaxed))
                return true;
        }
        return false;
    }

    DWORD Wait(DWORD timeoutMs) override {
        if (TryTake())
            return WAIT_OBJECT_0;
        if (timeoutMs == 0)
            return WAIT_TIMEOUT;
        // A partner on another core usually releases within a few microseconds (a queue's lock
        // held for one link change): a short spin spares both sides the kernel's sleep and wake.
        for (int spin = 0; spin < kSpinTries; ++spin) {
            CpuRelax();
            if (TryTake())
                return WAIT_OBJECT_0;
        }
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int64_t left = -1;
            if (timeoutMs != INFINITE) {
                left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
                if (left <= 0)
                    return TryTake() ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
            }
            sleepers.fetch_add(1, std::memory_order_seq_cst);
            FutexWait(&count, 0, left);
            sleepers.fetch_sub(1, std::memory_order_relaxed);
            if (TryTake())
                return WAIT_OBJECT_0;
        }
    }

    std::atomic<int32_t> count;
    std::atomic<int32_t> sleepers{0};
    const int32_t maximum;
};

} // namespace

HANDLE CreateSemaphore(void*, LONG initialCount, LONG maximumCount, LPCSTR) {
    if (initialCount < 0 || maximumCount <= 0 || initialCount > maximumCount)
        return nullptr;
    return new Semaphore(initialCount, maximumCount);
}

BOOL ReleaseSemaphore(HANDLE h, LONG releaseCount, LONG* previousCount) {
    if (h == nullptr || h->type != KernelObjectType::Semaphore || releaseCount <= 0)
        return FALSE;
    auto* s = static_cast<Semaphore*>(h);
    // A waiter woken by this release may close the semaphore before we are done with it.
    KernelObjectRetain(h);
    int32_t c = s->count.load(std::memory_order_relaxed);
    do {
        if (c > s->maximum - releaseCount) {
            CloseHandle(h);
            return FALSE;
        }
    } while (!s->count.compare_exchange_weak(c, c + releaseCount, std::memory_order_seq_cst,
                                             std::memory_order_relaxed));
    if (previousCount != nullptr)
        *previousCount = c;
    // Seq-cst on both sides: either the sleeper's futex sees the new count, or we see the sleeper.
    if (s->sleepers.load(std::memory_order_seq_cst) > 0)
        FutexWake(&s->count, releaseCount);
    CloseHandle(h);
    return TRUE;
}
