// Posting and the clean-up of a window's messages, for the parts of the window system that act
// with the lock held.
#pragma once

#include "platform/win/messages.h"

struct ThreadQueue;

// Queues a message for the window's thread and wakes it; FALSE when the window does not exist or
// its thread has ended. Lock held.
bool PostLocked(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// As PostLocked, but the message comes before the others waiting: it is the next one retrieved.
bool PostNextLocked(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Drops the posted messages for a window that is going away, and releases the senders still
// waiting on it with a result of 0. Lock held.
void DropMessagesFor(HWND hwnd, ThreadQueue* queue);
