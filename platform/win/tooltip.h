// Tooltip windows ("tooltips_class32"): a tool is a rectangle of a window with a text, shown in
// a small box near the pointer once it has rested over the tool, above every window.
#pragma once

#include "platform/win/messages.h"

constexpr const char* TOOLTIPS_CLASSA = "tooltips_class32";

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
constexpr UINT TTM_DELTOOLA = WM_USER + 5;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_UPDATETIPTEXTA = WM_USER + 12;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_UPDATE = WM_USER + 29;

// The tool's uId is a window handle and the tool is that window's whole client area.
constexpr UINT TTF_IDISHWND = 0x0001;

// How long the pointer must rest over a tool before its tip shows.
constexpr UINT TOOLTIP_INITIAL_DELAY_MS = 500;

struct TOOLINFOA {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect; // in hwnd's client coordinates
    HINSTANCE hinst;
    LPSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
