// The message through which the panel view hands every button event to the control window.
#pragma once

#include "platform/win/messages.h"

// Posted to the panel view's parent: wParam is the button identifier, lParam the event kind
// (2 pressed, 3 released).
constexpr UINT WM_PANEL_EVENT = WM_USER + 1;
