// The class of dialog windows, "#32770": the dialog face colour, and closing means cancelling.
#pragma once

#include "platform/win/window_class.h"

// The class description, registered when the window system starts.
WNDCLASSA DialogClass();
