// The message box as a window of the window system's own: a top-level window captioned with the
// box's caption, its text in the default GUI font and an OK button that Return and Esc also
// press, centred over its owner and modal to it. It looks the same on every display that shows
// windows.
#pragma once

#include "platform/win/window.h"

#include <string>

// The class of message box windows.
constexpr const char* WC_MESSAGEBOX = "NalvMessageBox";

// The class description, registered when the window system starts.
WNDCLASSA MessageBoxClass();

// Shows the box and runs its modal loop until it is dismissed (or the loop ends otherwise:
// WM_QUIT, the box destroyed). False, with nothing shown, when the box cannot be made.
bool RunMessageBoxWindow(HWND owner, const std::string& caption, const std::string& text);
