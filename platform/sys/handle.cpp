#include "platform/sys/handle.h"

void KernelObjectRetain(HANDLE h) {
    h->refs.fetch_add(1, std::memory_order_relaxed);
}

BOOL CloseHandle(HANDLE h) {
    if (h == nullptr)
        return FALSE;
    if (h->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete h;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE h, DWORD timeoutMs) {
    if (h == nullptr)
        return WAIT_FAILED;
    // The waiter holds its own reference, so the owner may close the handle as soon as the wait
    // is satisfied, while this thread is still on its way out of the object.
    KernelObjectRetain(h);
    const DWORD result = h->Wait(timeoutMs);
    CloseHandle(h);
    return result;
}
