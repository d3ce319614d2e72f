// The classes every process has from the start: "BUTTON", "STATIC", "tooltips_class32", the
// dialog class and the message box class.
#pragma once

#include "platform/win/window_class.h"

struct WindowSystem;

// Registers them; called once as the window system is made.
void RegisterBuiltinClasses(WindowSystem& ws);

// The description of one of them: its name, class styles and window procedure, and the system
// colour that erases its background.
WNDCLASSA BuiltinClass(LPCSTR name, UINT style, WNDPROC proc, int backgroundColor);
