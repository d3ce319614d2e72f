/*
 * Sets one X11 property on an SDL window, which tells the window manager what frame functions to
 * offer.
 */
#include "platform/win/sdl_window_hints.h"

#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The window manager hints that Motif introduced and every X window manager reads: which of
// the frame's functions the window offers.
struct MotifWmHints {
    // Xlib takes format-32 property data as an array of longs, whatever their size, so these five
    // long-sized fields must keep their order and number.
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
constexpr unsigned long kHintsFunctions = 1UL << 0;
constexpr unsigned long kFunctionMove = 1UL << 2;
constexpr unsigned long kFunctionMinimize = 1UL << 3;
constexpr unsigned long kFunctionClose = 1UL << 5;

} // namespace

void OfferNoMaximise(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    const Atom hintsAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // With only the functions flag set, the zero in decorations is ignored and not read as a
    // request for none.
    MotifWmHints hints{kHintsFunctions, kFunctionMove | kFunctionMinimize | kFunctionClose, 0, 0,
                       0};
    XChangeProperty(display, info.info.x11.window, hintsAtom, hintsAtom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hints), 5);
    XFlush(display);
}
