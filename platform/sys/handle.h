// Kernel objects shared by semaphores and threads: one reference-counted record per object,
// waited on with WaitForSingleObject and released with CloseHandle.
#pragma once

#include "platform/sys/types.h"

#include <atomic>

enum class KernelObjectType { Semaphore, Thread };

struct KernelObject {
    explicit KernelObject(KernelObjectType t) : type(t) {}
    virtual ~KernelObject() = default;

    // Waits until the object is signalled or timeoutMs passes (INFINITE: no limit).
    virtual DWORD Wait(DWORD timeoutMs) = 0;

    const KernelObjectType type;
    std::atomic<int32_t> refs{1};
};

// Adds a reference, for a second owner (a running thread holds its own record).
void KernelObjectRetain(HANDLE h);

// Drops one reference; the object is freed with the last one. FALSE for a null handle.
BOOL CloseHandle(HANDLE h);

// WAIT_OBJECT_0 when the object was signalled (a semaphore's count taken, a thread ended),
// WAIT_TIMEOUT after timeoutMs, WAIT_FAILED for a null handle.
DWORD WaitForSingleObject(HANDLE h, DWORD timeoutMs);
