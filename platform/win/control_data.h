// Access to the per-window state of the built-in controls. Lock held.
#pragma once

#include "platform/win/window_system.h"

// The window's state of type T, made on first use; null for a window that does not exist.
// Made lazily because a framework that subclasses the window may keep WM_NCCREATE to itself.
template <typename T>
T* ControlDataOf(HWND hwnd) {
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr)
        return nullptr;
    if (!w->control)
        w->control = std::make_unique<T>();
    return dynamic_cast<T*>(w->control.get());
}
