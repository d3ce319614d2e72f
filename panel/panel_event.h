// The message through which the panel view hands every button event to the control window.
#pragma once

#include "platform/win/messages.h"

// Posted to the panel view's parent: wParam is the button identifier, lParam the event kind
// (kButtonPressed or kButtonReleased, command/button_event.h).
constexpr UINT WM_PANEL_EVENT = WM_USER + 1;
