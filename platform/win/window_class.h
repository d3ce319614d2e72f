// Window classes: a name, class styles, the window procedure that new windows of the class
// start with, and the brush that erases their background.
#pragma once

#include "platform/sys/windef.h"

using WNDPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
using ATOM = WORD;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_GLOBALCLASS = 0x4000;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    void* hCursor;
    // Erases the background in WM_ERASEBKGND's default handling. Null: nothing is erased. A
    // system colour index plus one stands for that colour's brush, as on the platform.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// The class's atom (nonzero), or 0 when the name is missing or already registered. Class names
// are compared without regard to case and are shared by every module of the process.
ATOM RegisterClassA(const WNDCLASSA* wndClass);

// TRUE when the class was removed; windows that exist keep their class until they are gone.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);

// TRUE, with the class's description in wndClass, when a class of that name is registered.
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* wndClass);

// Copies the window's class name into buffer (at most maxCount - 1 characters) and returns its
// length; 0 for a window that does not exist.
int GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount);
