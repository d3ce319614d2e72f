#include "platform/sys/handle.h"

void KernelObjectRetain(HANDLE h) { h->refs.fetch_add(1, std::memory_order_relaxed); }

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
    return h->Wait(timeoutMs);
}
