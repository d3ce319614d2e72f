// Reading back what an SDL window told the X window manager, apart from the platform's headers
// (whose Window would meet X's).
#pragma once

#include <SDL.h>

// The flags and functions fields of the window's _MOTIF_WM_HINTS; false when it has none.
bool ReadMotifFunctions(SDL_Window* window, unsigned long* flags, unsigned long* functions);
