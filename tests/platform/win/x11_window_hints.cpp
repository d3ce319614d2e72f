/*
 * Reads a window property back from the X server, and reports failure when the window is not an
 * X11 one or the property is missing or incomplete.
 */
#include "x11_window_hints.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>

bool ReadMotifFunctions(SDL_Window* window, unsigned long* flags, unsigned long* functions) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* x = info.info.x11.display;
    const Atom hints = XInternAtom(x, "_MOTIF_WM_HINTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, info.info.x11.window, hints, 0, 5, False, hints, &type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr)
        return false;
    const bool complete = count == 5 && format == 32;
    if (complete) {
        // Xlib hands out format 32 items as longs, even where a long has 64 bits, so they must not
        // be read as 32-bit integers.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        *flags = values[0];
        *functions = values[1];
    }
    XFree(data);
    return complete;
}
