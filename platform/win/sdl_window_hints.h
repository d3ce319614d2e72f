// What an SDL window tells the desktop beyond SDL's own hints.
#pragma once

#include <SDL.h>

// Tells the desktop's window manager that the window can be moved, minimised and closed, but
// neither resized nor maximised: the window system's windows have the size their frame has.
// Call before the window is first shown; nothing happens on a display that is not X.
void OfferNoMaximise(SDL_Window* window);
