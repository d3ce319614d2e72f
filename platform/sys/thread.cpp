/*
 * Runs detached pthreads behind reference-counted records that can be waited on. CreateThread
 * fills in a record and passes it to ThreadEntry, which runs the routine, keeps its exit code,
 * sets the ended word and wakes the waiters. Waiting and reading the exit code both go by that
 * word, so the pthread itself is never joined.
 */
#include "platform/sys/thread.h"

#include "platform/sys/futex.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <pthread.h>

namespace {

struct Thread final : KernelObject {
    Thread(LPTHREAD_START_ROUTINE s, LPVOID p)
        : KernelObject(KernelObjectType::Thread), start(s), parameter(p) {}

    DWORD Wait(DWORD timeoutMs) override {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (ended.load(std::memory_order_acquire) == 0) {
            int64_t left = -1;
            if (timeoutMs != INFINITE) {
                // Rounded up so that the wait does not time out early: 0.3 ms left sleeps for 1 ms
                // instead of counting as expired.
                left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
                if (left <= 0)
                    return WAIT_TIMEOUT;
            }
            FutexWait(&ended, 0, left);
        }
        return WAIT_OBJECT_0;
    }

    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
    DWORD id = 0;
    DWORD exitCode = 0;
    std::atomic<int32_t> ended{0};
};

std::atomic<DWORD> nextThreadId{1};
thread_local DWORD currentThreadId = 0;

void* ThreadEntry(void* arg) {
    auto* t = static_cast<Thread*>(arg);
    currentThreadId = t->id;
    t->exitCode = t->start(t->parameter);
    // Stored after exitCode and with release, so a reader that loads 1 with acquire also sees the
    // exit code.
    t->ended.store(1, std::memory_order_release);
    // The count of 0 wakes all waiters, since several may wait for one thread.
    FutexWake(&t->ended, 0);
    CloseHandle(t); // the thread's own reference
    return nullptr;
}

} // namespace

HANDLE CreateThread(void*, size_t stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD,
                    DWORD* threadId) {
    if (start == nullptr)
        return nullptr;
    auto* t = new Thread(start, parameter);
    t->id = nextThreadId.fetch_add(1);
    KernelObjectRetain(t); // one reference for the caller, one for the thread itself

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attr, stackSize);
    pthread_t id;
    const int rc = pthread_create(&id, &attr, ThreadEntry, t);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        // No thread started, so nobody else holds the record and both references go with it.
        delete t;
        return nullptr;
    }
    if (threadId != nullptr)
        *threadId = t->id;
    return t;
}

BOOL GetExitCodeThread(HANDLE h, DWORD* exitCode) {
    if (h == nullptr || h->type != KernelObjectType::Thread)
        return FALSE;
    auto* t = static_cast<Thread*>(h);
    if (t->ended.load(std::memory_order_acquire) == 0)
        return FALSE;
    if (exitCode != nullptr)
        *exitCode = t->exitCode;
    return TRUE;
}

DWORD GetCurrentThreadId() {
    // A thread not started by CreateThread draws its number on its first call.
    if (currentThreadId == 0)
        currentThreadId = nextThreadId.fetch_add(1);
    return currentThreadId;
}

void Sleep(DWORD milliseconds) {
    timespec ts{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>((milliseconds % 1000) * 1000000L)};
    // nanosleep puts the time left into ts, so an interrupted sleep resumes with the remainder.
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}
