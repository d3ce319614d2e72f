// Counting semaphores with an initial and a maximum count.
#pragma once

#include "platform/sys/handle.h"

// A new semaphore, or null when the counts are inconsistent (initial < 0, maximum <= 0,
// initial > maximum). The attributes and the name are accepted for the call's shape only.
HANDLE CreateSemaphore(void* attributes, LONG initialCount, LONG maximumCount, LPCSTR name);

// Adds releaseCount to the count. FALSE, and the count unchanged, when that would exceed the
// maximum or releaseCount is not positive. The count before the release goes to previousCount.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);
