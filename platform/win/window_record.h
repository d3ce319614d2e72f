// The records behind window handles and class names. They are read and changed only with the
// window system's lock held (window_system.h).
#pragma once

#include "platform/gdi/surface.h"
#include "platform/win/region.h"
#include "platform/win/window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ThreadQueue;

struct ClassRecord {
    std::string name;
    WNDCLASSA info; // info.lpszClassName points into name
    ATOM atom;
};

// What a built-in control (button, tooltip) keeps for each of its windows.
struct ControlData {
    virtual ~ControlData() = default;
};

// The pixels of a top-level window, which it and all its descendants paint into.
struct FrameBuffer {
    std::vector<uint32_t> pixels;
    Surface surface{nullptr, 0, 0, 0};
    // What changed since the display last showed the frame, in frame pixels.
    Region unshown;

    // New pixels (black) when the size differs; true when it did.
    bool Resize(int width, int height) {
        if (width == surface.width && height == surface.height && surface.pixels != nullptr)
            return false;
        pixels.assign(static_cast<size_t>(width > 0 ? width : 1) * (height > 0 ? height : 1), 0);
        surface = Surface{pixels.data(), width, height, width > 0 ? width : 1};
        unshown.Clear();
        unshown.Add(RECT{0, 0, width, height});
        return true;
    }
};

struct WindowRecord {
    HWND handle = nullptr;
    std::shared_ptr<ClassRecord> cls;
    WNDPROC proc = nullptr;
    // The queue of the thread that created the window; null once that thread has ended.
    ThreadQueue* queue = nullptr;

    WindowRecord* parent = nullptr;      // for child windows
    WindowRecord* owner = nullptr;       // for owned top-level windows
    std::vector<WindowRecord*> children; // bottom of the z-order first
    std::vector<WindowRecord*> owned;

    RECT rect{};     // in the parent's client coordinates; on the screen for top-level windows
    DWORD style = 0; // WS_VISIBLE and WS_DISABLED are the window's live state
    DWORD exStyle = 0;
    UINT_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::string text;

    bool destroying = false;
    // Of a class with CS_OVERLAY (a tooltip): shown above the frame of its owner's top-level
    // window, transparent to the pointer, never active.
    bool overlay = false;

    Region update; // client coordinates
    bool erase = false;

    std::unique_ptr<FrameBuffer> frame; // top-level windows, once they are shown
    std::unique_ptr<ControlData> control;

    bool dialogEnded = false;
    intptr_t dialogResult = 0;

    bool IsChild() const { return parent != nullptr; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};
