// Message boxes and the modal loop that dialogs run in.
#pragma once

#include "platform/win/window.h"

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Shows text under caption (null: "Error") with an OK button and returns IDOK once it is
// dismissed. A display that shows windows shows the box as a window of its own, modal to the
// owner's top-level window and centred over it (message_box_window.h); the headless display
// writes "caption: text" to standard error and answers at once, as does any display where the
// box cannot be made. Every box is also recorded (see DisplayMessageBoxText).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Runs a modal loop for dialog, a top-level window the caller has made: owner (when given) is
// disabled, the dialog shown and activated, and messages are dispatched until EndDialog is
// called for it. Then the owner is enabled and activated again and the dialog hidden (the caller
// destroys it). Returns EndDialog's result; -1 when the dialog does not exist, is destroyed
// first, or WM_QUIT arrives (it is posted again for the outer loop).
INT_PTR RunModalLoop(HWND dialog, HWND owner);

// Ends the modal loop running for dialog with result; FALSE for a window that does not exist.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The class of dialog windows: erased with the button face colour, and WM_CLOSE becomes
// WM_COMMAND with IDCANCEL.
constexpr const char* WC_DIALOG = "#32770";
