// The click routing of a window that holds skin buttons through a child: the navigation panel
// finds its parent's routing through this interface, so it needs nothing of the panel view.
#pragma once

#include "command/button_event.h"
#include "platform/sys/types.h"

class CButtonEventSink {
public:
    virtual ~CButtonEventSink() = default;

    // Takes one press (kButtonPressed) or release (kButtonReleased) of the button with that
    // identifier.
    virtual void OnButtonEvent(UINT nID, int nKind) = 0;
};
