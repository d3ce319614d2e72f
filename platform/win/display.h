// The display that shows top-level windows and feeds the pointer: an SDL window per top-level
// window, or a headless one kept in memory. Scripted input, pixel reads and screenshots work
// with both.
#pragma once

#include "platform/win/window.h"

enum DisplayKind {
    DISPLAY_AUTO = 0,     // SDL when a display server is named and answers, else headless
    DISPLAY_HEADLESS = 1, // frame buffers in memory only
    DISPLAY_SDL = 2,      // real windows
};

struct DisplayOptions {
    DisplayKind kind;
    int zoom; // whole-number magnification of the SDL windows, nearest neighbour; 0 or 1: none
};

// Opens the display on the calling thread, whose message loop then carries its input and shows
// its windows. Without a call, the first thread to create a top-level window opens a headless
// display. Returns the kind opened: SDL falls back to headless when SDL finds no real video
// driver (a display server that does not answer), saying so once in the process on standard
// error: "no display (cannot open :99): running headless".
DisplayKind DisplayOpen(const DisplayOptions* options);

// Closes the SDL windows and SDL itself; the display is headless afterwards.
void DisplayClose();

DisplayKind DisplayGetKind();

// Scripted pointer input at a screen point: handled in order by the display thread's message
// loop exactly like input from the real pointer. Any thread.
void DisplayMouseMove(POINT screen);
void DisplayMouseDown(POINT screen);
void DisplayMouseUp(POINT screen);

// Scripted keys (virtual-key codes; VK_SHIFT, VK_CONTROL and VK_MENU are the left ones), handled
// like the real keyboard's: a key-down for a key already down is an auto-repeat. Any thread.
void DisplayKeyDown(UINT vk);
void DisplayKeyUp(UINT vk);

// Gives the display's focus to a top-level window (null: to no window of this process), which
// then becomes the active window. Any thread.
void DisplaySetFocus(HWND topLevel);

// The colour (0x00RRGGBB) that the display shows at a client point of the window: its top-level
// window's frame buffer with visible tooltips above. FALSE outside the window. Call on the
// display thread.
BOOL DisplayReadPixel(HWND hwnd, POINT client, DWORD* pixel);

// Writes what the display shows of the window's rectangle as a PNG file (see WriteSurfacePng:
// a regular file is replaced in one step, a pipe or a device written directly). Call on the
// display thread. FALSE with errno saying why: EINVAL when the window does not exist or shows
// nothing, else the reason the file cannot be written.
BOOL DisplayWriteScreenshot(HWND hwnd, const char* path);

// The message boxes shown since the process started, oldest first: "caption: text", or null
// past the last. Call on any thread; the text stays valid for the process's life.
const char* DisplayMessageBoxText(int index);
