// What the built-in controls share in showing their face: text in the default GUI font over what is
// already drawn, and a repaint whenever something the face shows changes.
#pragma once

#include "platform/win/window.h"

#include <string>

// Draws text into rect with the DrawTextA format, in the default GUI font and the system colour
// colorIndex, leaving the context's font as it was.
void ControlDrawText(HDC dc, const std::string& text, RECT* rect, int colorIndex, UINT format);

// The size the text takes in the default GUI font, each line break starting a new line.
SIZE ControlTextSize(const std::string& text);

// The default handling of a control that shows its text and its enabled state: WM_ENABLE and
// WM_SETTEXT also repaint it. WM_ENABLE is answered 0, every other message as DefWindowProcA
// answers it.
LRESULT ControlDefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
