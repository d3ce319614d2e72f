// Key events on their way to becoming messages, and the keyboard focus following the active
// window. Lock held.
#pragma once

#include "platform/win/window_system.h"

// Turns a KeyDown or KeyUp event into a key message for the focus window (WM_SYSKEY... for the
// active window when no window has the focus) and updates the key state. A release of a key
// that is not down (let go of when the focus left) makes no message.
void ConvertKeyInput(const RawInput& input);

// After the active window changed: with none, the focus leaves the application and the keys
// held are let go of without a release message; else the focus moves to the active window
// unless it already lies in its tree. The focus messages are posted.
void FocusFollowsActivation();

// A click landed in the top-level window: it becomes the active window, which takes the focus
// into its tree. Windows that do not activate (tooltips, WS_EX_NOACTIVATE) leave both alone.
void FocusClickedWindow(WindowRecord* clicked);
