// The standard "STATIC" class: a line or block of text on the dialog face colour.
#pragma once

#include "platform/win/window_class.h"

// The class description, registered when the window system starts.
WNDCLASSA StaticClass();
