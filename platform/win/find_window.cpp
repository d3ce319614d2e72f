/*
 * Searches the top-level windows from the top of the z-order down for the first whose class (case
 * ignored) and title (exact) match; a null argument matches anything.
 */
#include "platform/win/window.h"

#include "platform/win/window_system.h"

#include <strings.h>

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    WsLock lock(Ws().mutex);
    const auto& tops = Ws().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const WindowRecord* w = *it;
        if (w->destroying)
            continue;
        if (className != nullptr && strcasecmp(w->cls->name.c_str(), className) != 0)
            continue;
        if (windowName != nullptr && w->text != windowName)
            continue;
        return w->handle;
    }
    return nullptr;
}
