// The window and graphics types that several pieces of the platform share: points, rectangles,
// colours, and the handles of windows, device contexts, graphics objects and modules.
#pragma once

#include "platform/sys/types.h"

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

// Right and bottom are exclusive.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

// 0x00BBGGRR, as the platform stores colours.
using COLORREF = DWORD;
inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
inline constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
inline constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
inline constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Opaque records behind the handles; each piece of the platform defines its own.
struct Window;
struct DeviceContext;
struct GdiObject;
struct ModuleInstance;

using HWND = Window*;
using HDC = DeviceContext*;
// Every graphics object shares one handle type, so SelectObject and DeleteObject take them all.
using HGDIOBJ = GdiObject*;
using HBITMAP = GdiObject*;
using HFONT = GdiObject*;
using HBRUSH = GdiObject*;
using HPEN = GdiObject*;
using HICON = GdiObject*;
using HINSTANCE = ModuleInstance*;
using HMODULE = ModuleInstance*;
