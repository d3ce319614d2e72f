// Window timers: WM_TIMER for a window once its period has passed, at most one waiting at a
// time however long the thread was busy.
#pragma once

#include "platform/win/window.h"

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

// Starts (or restarts, for an identifier the window already uses) a timer that makes the
// window's thread retrieve WM_TIMER (wParam id, lParam procedure) every elapseMs milliseconds,
// at least 10. With a procedure, DispatchMessageA calls it instead of the window procedure.
// Returns id, or 0 for a window that does not exist or an id of 0.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC procedure);

// Stops the timer; TRUE when it existed. A WM_TIMER not yet retrieved is not delivered.
BOOL KillTimer(HWND hwnd, UINT_PTR id);
