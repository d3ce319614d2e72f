// The registered window classes, for the parts of the window system that look them up. Lock
// held.
#pragma once

#include "platform/win/window_system.h"

// Registers a class; 0 when the name is missing or taken.
ATOM AddClass(WindowSystem& ws, const WNDCLASSA& info);

// The class of that name (or atom), or null.
std::shared_ptr<ClassRecord> FindClass(WindowSystem& ws, LPCSTR name);
