// What the window system asks of a display: show the top-level windows' frames, collect pointer
// and window events, sleep until one arrives or another thread wakes it. Every call comes with the
// window system's lock held, on the display thread unless it says otherwise.
#pragma once

#include "platform/win/display.h"
#include "platform/win/window_system.h"

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    virtual DisplayKind Kind() const = 0;

    // Brings the display in line with the visible top-level windows and shows the parts of
    // their frames that changed.
    virtual void Present(WindowSystem& ws) = 0;

    // Adds the display's pending events to ws.raw without waiting.
    virtual void Poll(WindowSystem& ws) = 0;

    // Sleeps until a display event, a Wake or timeoutMs (negative: no limit), then polls. May
    // release the lock while it sleeps. Returns false when it has nothing to wait on; the caller
    // then sleeps on its queue's condition instead.
    virtual bool Wait(WsLock& lock, int timeoutMs) = 0;

    // Ends a Wait in progress, or makes the next one return at once. Any thread.
    virtual void Wake() = 0;
};
