// The "tooltips_class32" class: tools of other windows, a rest timer started by the mouse
// messages relayed to it, and a small box with the tool's text shown above the window's frame.
#pragma once

#include "platform/win/window_class.h"

// The class description, registered when the window system starts.
WNDCLASSA TooltipClass();

// Hides the tips whose tool the pointer has left, and with pressed every tip, whether or not
// the tool's window relays its messages. Lock held; called as pointer input is handled.
void TooltipsFollowPointer(bool pressed);
