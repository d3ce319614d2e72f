// Pointer and window events from the display on their way to becoming messages. Lock held.
#pragma once

#include "platform/win/window_system.h"

// Queues an event for the display thread and wakes it. Consecutive moves merge into the last.
void PushRawInput(const RawInput& input);

// Turns the oldest queued event into messages for the windows as they are now: the pointer's
// target is the capture window, else the window under it; WM_MOUSELEAVE goes out first when the
// pointer left the tracked window. Display thread.
void ConvertRawInput();

// Makes the top-level window active (null: none) and puts it above the other top-level windows.
void SetActiveLocked(HWND topLevel);

// Drops what the input state holds of a window that is going away.
void ForgetWindowInput(HWND hwnd);
