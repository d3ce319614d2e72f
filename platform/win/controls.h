// The standard control classes: "BUTTON" (push buttons and owner-drawn buttons) and "STATIC"
// (text), with their styles, notifications and the owner-draw record.
#pragma once

#include "platform/win/window.h"

// "BUTTON" styles. The class has CS_DBLCLKS and erases with the button face colour.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;

// WM_COMMAND notification (high word of wParam) of a button that was clicked.
constexpr WORD BN_CLICKED = 0;

// "STATIC" styles.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_TYPEMASK = 0x001F;

// Owner-draw control types, actions and states.
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;

// What a BS_OWNERDRAW button sends to its parent with WM_DRAWITEM each time it paints: its
// paint context and its client rectangle.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    uintptr_t itemData;
};
