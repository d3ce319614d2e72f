// Threads in the Win32 shape: a start routine with one argument and a DWORD exit code, a
// handle that is signalled when the thread has ended.
#pragma once

#include "platform/sys/handle.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Starts a thread running start(parameter) at once. stackSize 0 takes the default. The
// thread's identifier goes to threadId when given. Null when no thread can be made.
HANDLE CreateThread(void* attributes, size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId);

// The exit code of an ended thread; FALSE while it still runs or for a handle of another kind.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

// A number that identifies the calling thread for as long as it runs.
DWORD GetCurrentThreadId();

void Sleep(DWORD milliseconds);
