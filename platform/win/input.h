// Mouse input state: capture, leave tracking, the pointer's position and the active window.
#pragma once

#include "platform/win/window.h"

// Sends every mouse message to the window, wherever the pointer is, until ReleaseCapture.
// Returns the window that had the capture before, or null.
HWND SetCapture(HWND hwnd);

// Ends the capture (the window that had it gets WM_CAPTURECHANGED); TRUE.
BOOL ReleaseCapture();

// The window of the calling thread that has the capture, or null.
HWND GetCapture();

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};

// With TME_LEAVE: posts one WM_MOUSELEAVE to the window when the pointer is next no longer
// over it (at once when it is not over it now); a later request replaces an earlier one. With
// TME_LEAVE | TME_CANCEL: withdraws the request. FALSE for other flags or a missing window.
BOOL _TrackMouseEvent(TRACKMOUSEEVENT* track);
inline BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    return _TrackMouseEvent(track);
}

// The pointer's position in screen coordinates.
BOOL GetCursorPos(LPPOINT point);

// The active top-level window, when it belongs to the calling thread; else null. It follows
// the display's focus.
HWND GetActiveWindow();

// Makes the window's top-level window the active one and returns the one active before.
HWND SetActiveWindow(HWND hwnd);
