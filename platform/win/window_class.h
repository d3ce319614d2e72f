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
// The window system's own: windows of the class are overlays, shown above the frame of their
// owner's top-level window, transparent to the pointer and never active (tooltips).
constexpr UINT CS_OVERLAY = 0x00100000;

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

// TRUE, with the class's description in wndClass, when a class of that name is registered.
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* wndClass);
