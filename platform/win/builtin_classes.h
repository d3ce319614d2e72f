// The classes every process has from the start: "BUTTON", "STATIC", "tooltips_class32" and the
// dialog class.
#pragma once

struct WindowSystem;

// Registers them; called once as the window system is made.
void RegisterBuiltinClasses(WindowSystem& ws);
