// SDL's keys as virtual-key codes: letters, digits and punctuation by the character the layout
// puts on the key (the way the platform's layouts name them), everything else by its place.
#pragma once

#include "platform/sys/types.h"

#include <SDL.h>

// The virtual key of the SDL key, 0 for one the window system has no code for. extended is set
// for a key whose code does not tell it apart from its twin (keypad Enter).
UINT VirtualKeyFromSdl(const SDL_Keysym& keysym, bool* extended);
