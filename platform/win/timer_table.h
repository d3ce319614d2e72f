// The timers as the message queue sees them. Lock held.
#pragma once

#include "platform/win/window_system.h"

// The timer of the queue's windows that is due (the one due longest), or null.
TimerRecord* DueTimer(ThreadQueue* queue, Clock::time_point now);

// Milliseconds until the next timer of the queue's windows is due (0 when one is due now);
// -1 when there is none.
int NextTimerTimeoutMs(ThreadQueue* queue, Clock::time_point now);

// Stops every timer of a window that is going away.
void RemoveTimers(HWND hwnd);
