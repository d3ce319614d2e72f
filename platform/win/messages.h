// Window messages and the per-thread message queue: posting, sending (also to windows of
// another thread, with a wait that another thread can end), retrieving and dispatching.
#pragma once

#include "platform/sys/windef.h"
#include "platform/win/window.h"

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_USER = 0x0400;

// Key state in the wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;

// PeekMessageA options.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// Mouse messages carry the client point with x in the low and y in the high 16 bits, signed.
inline constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>(
        static_cast<DWORD>((static_cast<DWORD>(low) & 0xFFFF) | (static_cast<DWORD>(high) << 16)));
}
inline constexpr WPARAM MAKEWPARAM(int low, int high) {
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELPARAM(low, high)));
}
inline constexpr int GET_X_LPARAM(LPARAM lp) {
    return static_cast<short>(LOWORD(lp));
}
inline constexpr int GET_Y_LPARAM(LPARAM lp) {
    return static_cast<short>(HIWORD(lp));
}

// Queues the message for the window's thread and wakes it; with a null window the message goes
// to the calling thread's queue. FALSE for a window that does not exist or whose thread has
// ended.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Has the window procedure handle the message and returns its result; 0 for a window that does
// not exist. For a window of another thread the caller waits until that thread has handled it,
// and meanwhile handles the messages sent to its own windows.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Lets one thread end another's wait in SendMessageCancellable. Zero-initialised it is ready;
// its fields belong to the window system.
struct SendCancel {
    bool aborted = false;
    void* waiter = nullptr;
};

// Ends the wait of a SendMessageCancellable using cancel, now or whenever it starts. Any thread.
void SendCancelAbort(SendCancel* cancel);

// TRUE once SendCancelAbort was called on cancel.
BOOL SendCancelAborted(SendCancel* cancel);

// As SendMessageA, but the wait ends early when cancel is aborted: the result is then 0, and a
// message the other thread had not started is withdrawn. Whatever lParam points at must stay
// valid until the handler ends even after an abort. Already aborted, nothing is sent.
LRESULT SendMessageCancellable(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                               SendCancel* cancel);

// Waits for the next message of the calling thread and stores it in msg. Messages sent by other
// threads are handled inside; then come posted messages and input, WM_QUIT, WM_PAINT for windows
// with an update region (parents before children) and last WM_TIMER for timers that are due.
// While nothing is there the thread sleeps. Returns 0 for WM_QUIT, else nonzero. Filters are
// not supported: pass null, 0, 0.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);

// As GetMessageA without waiting: TRUE when a message was there (removed with PM_REMOVE).
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);

// Posts the WM_CHAR (WM_SYSCHAR for WM_SYSKEYDOWN) of a key-down message whose key types a
// character with the modifiers down now, as the next message of the queue. TRUE for the four key
// messages whether or not a character came of it, FALSE for every other message.
BOOL TranslateMessage(const MSG* msg);

// Offers the message to the pre-translation hook, then delivers it to its window procedure (a
// WM_TIMER with a timer procedure goes to that procedure). Returns the procedure's result; 0
// when the hook took the message or the window does not exist.
LRESULT DispatchMessageA(const MSG* msg);

// Makes the calling thread's GetMessageA return 0 (WM_QUIT with exitCode) once its posted
// messages are handled.
void PostQuitMessage(int exitCode);

// The framework's PreTranslateMessage: every message DispatchMessageA delivers is first offered
// to it. TRUE from the hook means it handled the message, which is then not delivered. One
// hook for the process; null removes it.
using PreTranslateHook = BOOL (*)(MSG* msg);
void SetPreTranslateHook(PreTranslateHook hook);

// Milliseconds on a steady clock, as message times carry them.
DWORD GetTickCount();
