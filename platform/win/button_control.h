// The standard "BUTTON" class: push buttons that draw their face and text and report a click to
// their parent, and owner-drawn buttons that ask their parent to draw them.
#pragma once

#include "platform/win/window_class.h"

// The class description, registered when the window system starts.
WNDCLASSA ButtonClass();
