// Windows: creation and destruction, the tree of parents and children, geometry, visibility,
// enabled state, identifiers, window procedures and per-window data.
#pragma once

#include "platform/sys/windef.h"
#include "platform/win/window_class.h"

// A child window's identifier travels where the platform puts a menu handle.
struct MenuResource;
using HMENU = MenuResource*;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

// Extended styles. A WS_EX_NOACTIVATE window is never made active by a click, so the keyboard
// focus stays where it was.
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// A position or size for CreateWindowExA that the caller leaves open: 0 is taken.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;

// GetWindowLongPtrA / SetWindowLongPtrA indexes.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

// WM_SIZE's wParam.
constexpr WPARAM SIZE_RESTORED = 0;

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// Creates a window of a registered class and sends it WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE
// and, with WS_VISIBLE, WM_SHOWWINDOW. With WS_CHILD, parent is required and (x, y) is in its
// client coordinates, and menu carries the child identifier; without it the window is
// top-level at screen position (x, y), owned by parent when one is given. The new child is
// placed above its siblings. A window has no frame: its client area is its whole rectangle.
// Returns the window, or null when the class or the parent is unknown, the parent is being
// destroyed, or WM_NCCREATE answers FALSE or WM_CREATE answers -1 (the window is then
// destroyed with WM_DESTROY and WM_NCDESTROY before this returns).
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);

// Destroys the window, the windows it owns and its children. WM_DESTROY goes to the window
// before its children, WM_NCDESTROY to the children before the window. A window already being
// destroyed is left to that destruction. FALSE for a window that does not exist or belongs to
// another thread. A handle never names another window after its window is gone.
BOOL DestroyWindow(HWND hwnd);

// TRUE while the window exists (until its WM_NCDESTROY has been handled).
BOOL IsWindow(HWND hwnd);

// Called for each window the calling thread creates, after the window exists and before its
// first message, so a framework can attach its object to the handle. One hook per thread;
// null removes it.
using CreateWindowHook = void (*)(HWND hwnd, const CREATESTRUCTA* create, void* context);
void SetCreateWindowHook(CreateWindowHook hook, void* context);

// The default handling of every message the window system knows: WM_NCCREATE answers TRUE,
// WM_PAINT validates, WM_ERASEBKGND fills with the class brush (1) or answers 0 without one,
// WM_CLOSE destroys the window, WM_SETTEXT/WM_GETTEXT keep the text; everything else 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Calls procedure with the message (the way a subclass reaches the procedure it replaced).
LRESULT CallWindowProcA(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Shows or hides the window (SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_SHOWNA, SW_SHOWNOACTIVATE),
// sending WM_SHOWWINDOW when its visibility changes. Showing a top-level window with SW_SHOW or
// SW_SHOWNORMAL also makes it the active window. Returns nonzero when it was visible before.
BOOL ShowWindow(HWND hwnd, int command);

// TRUE when the window and all its ancestors are visible.
BOOL IsWindowVisible(HWND hwnd);

// Enables or disables mouse input to the window, sending WM_ENABLE when that changes. Returns
// nonzero when the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);

// TRUE when the window exists and is enabled.
BOOL IsWindowEnabled(HWND hwnd);

// The parent of a child window, the owner of an owned top-level window, else null.
HWND GetParent(HWND hwnd);

// The child identifier of a child window; 0 otherwise.
int GetDlgCtrlID(HWND hwnd);

// The child of parent with that identifier, or null.
HWND GetDlgItem(HWND parent, int id);

// The window's rectangle in screen coordinates; FALSE for a window that does not exist.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);

// (0, 0, width, height); FALSE for a window that does not exist.
BOOL GetClientRect(HWND hwnd, LPRECT rect);

// Moves and sizes the window ((x, y) as for CreateWindowExA), sending WM_MOVE when its
// position changed and WM_SIZE when its size did. With repaint, the area it left in its parent
// and the window itself are invalidated. FALSE for a window that does not exist.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);

// Converts a point between the window's client coordinates and the screen's.
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);

// The deepest visible, enabled window under the screen point (tooltips are transparent to
// it), or null.
HWND WindowFromPoint(POINT point);

// The value at index (the GWLP_/GWL_ indexes above); 0 for a window that does not exist.
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);

// Sets the value at index and returns the previous one (0 for a window that does not exist).
// GWLP_WNDPROC replaces the window procedure from the next message on; GWL_STYLE does not
// show, hide, enable or disable the window (use ShowWindow and EnableWindow).
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);

// Sets the window's text through WM_SETTEXT; TRUE when the window took it.
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);

// Copies the window's text into buffer (at most maxCount - 1 characters, terminated) and
// returns its length; 0 for a window that does not exist.
int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount);

// The length of the window's text.
int GetWindowTextLengthA(HWND hwnd);

// The first top-level window (topmost first) of that class and that text; a null className or
// windowName matches any. Null when there is none.
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
