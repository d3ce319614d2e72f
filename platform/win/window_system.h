// The window system's shared state: the handle table, the classes, the top-level windows, the
// timers, the pointer and the display. One lock guards all of it; window procedures and hooks
// are never called with the lock held, and a window is reached again after such a call only
// through its handle, which stops naming it once it is destroyed.
#pragma once

#include "platform/win/messages.h"
#include "platform/win/timer.h"
#include "platform/win/window_record.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DisplayBackend;

using Clock = std::chrono::steady_clock;

struct TimerRecord {
    HWND hwnd;
    UINT_PTR id;
    UINT elapseMs;
    TIMERPROC procedure;
    Clock::time_point due;
};

// A pointer, key or window event from the display, turned into messages by the display thread
// when it retrieves its next message, so that it meets the windows as they are by then.
struct RawInput {
    enum Kind { Move, Down, Up, Leave, Focus, Close, KeyDown, KeyUp };
    Kind kind;
    POINT screen;
    HWND hwnd;           // Focus: the window given the focus (or null); Close: the window to close
    UINT key = 0;        // KeyDown, KeyUp: the virtual key, a left or right one for the modifiers
    bool repeat = false; // KeyDown: the display's auto-repeat
    bool extended = false; // the key is an extended one the code alone does not tell (keypad Enter)
};

struct WindowSystem {
    std::mutex mutex;

    struct Slot {
        WindowRecord* record = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;

    std::vector<WindowRecord*> topLevels; // bottom of the z-order first
    std::vector<std::shared_ptr<ClassRecord>> classes;
    ATOM nextAtom = 0xC000;
    std::vector<TimerRecord> timers;

    HWND capture = nullptr;
    HWND tracking = nullptr; // the window waiting for WM_MOUSELEAVE
    HWND active = nullptr;
    HWND focus = nullptr;
    // Each virtual key's state: 0x80 while down, 0x01 toggled by each press.
    BYTE keys[256] = {};
    POINT pointer{0, 0};
    bool pointerInside = false; // over a display window at all
    bool leftDown = false;
    HWND lastClickWindow = nullptr;
    POINT lastClickPoint{0, 0};
    Clock::time_point lastClickTime{};

    std::deque<RawInput> raw;
    ThreadQueue* displayQueue = nullptr;
    std::unique_ptr<DisplayBackend> backend;
    HWND mainWindow = nullptr; // the first top-level window the display showed

    PreTranslateHook preTranslate = nullptr;
    std::deque<std::string> messageBoxes;
};

// The one instance; it lives until the process ends.
WindowSystem& Ws();

using WsLock = std::unique_lock<std::mutex>;

// Handle table. Lock held.
HWND AllocateHandle(WindowRecord* record);
void ReleaseHandle(HWND hwnd);
// The live record of a handle, or null for a handle whose window is gone (or never was).
WindowRecord* Lookup(HWND hwnd);
// Every live record, in slot order.
std::vector<WindowRecord*> AllWindows();

// Makes sure a display exists, opening a headless one owned by the calling thread when none
// does and claiming an unowned one. Lock held.
void EnsureDisplay();
