// Listing the windows below a window: a caller's procedure is called for each descendant, so code
// outside the window system can search a window tree without reading its records.
#pragma once

#include "platform/win/window.h"

// Called for each window visited; returning FALSE ends the visit.
using WNDENUMPROC = BOOL (*)(HWND hwnd, LPARAM lParam);

// Calls proc(hwnd, lParam) for every descendant of parent (parent itself excluded), depth first:
// each window before its own children, siblings from the bottom of the z-order up. The
// descendants are those parent has when the call begins; one destroyed before its turn is
// skipped, one created during the visit is not visited. proc may call any window function,
// DestroyWindow and sends to other threads included. The platform leaves the result unused;
// here it is TRUE when every descendant was offered to proc, FALSE when proc ended the visit or
// parent is null or not a window (then nothing is visited).
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
