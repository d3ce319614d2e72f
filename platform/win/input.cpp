/*
 * Turns queued display events into posted window messages and keeps the pointer, capture, leave
 * tracking and activation state they depend on. PushRawInput queues an event and wakes the display
 * queue; ConvertRawInput later takes one, updates the shared state in Ws() and posts the messages
 * that follow from it. State is updated before a message is posted, since targets, button flags
 * and coordinates are read from it. Windows are remembered as handles and looked up at use, so a
 * destroyed one reads as absent. The public functions take the lock themselves; the others expect
 * it held.
 */
#include "platform/win/input.h"

#include "platform/win/key_input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/raw_input.h"
#include "platform/win/thread_queue.h"
#include "platform/win/tooltip_control.h"
#include "platform/win/window_tree.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The platform's defaults: a second press within this time and this box is a double click.
constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
// Counted each way and inclusive: after a press at (100,100), one at (102,98) is still inside the
// box and one at (103,100) is not.
constexpr int kDoubleClickHalfBox = 2;

HWND Handle(WindowRecord* w) {
    return w != nullptr ? w->handle : nullptr;
}

// ws.pointer keeps its last position after the pointer has left, so pointerInside decides whether
// it may be hit-tested.
WindowRecord* WindowUnderPointer() {
    WindowSystem& ws = Ws();
    return ws.pointerInside ? HitTest(ws.pointer) : nullptr;
}

// Capture plays no part here: a tracked window that holds the capture still gets its leave message
// once the pointer is off it. The request is cleared before posting, so each one yields a single
// message.
void CheckLeave() {
    WindowSystem& ws = Ws();
    if (ws.tracking == nullptr)
        return;
    WindowRecord* tracked = Lookup(ws.tracking);
    if (tracked != nullptr && WindowUnderPointer() == tracked)
        return;
    const HWND hwnd = ws.tracking;
    ws.tracking = nullptr;
    PostLocked(hwnd, WM_MOUSELEAVE, 0, 0);
}

void MovePointer(POINT screen) {
    WindowSystem& ws = Ws();
    ws.pointer = screen;
    ws.pointerInside = true;
    CheckLeave();
    TooltipsFollowPointer(false);
}

// A capture whose window no longer exists is ignored, and the pointer's position decides again.
WindowRecord* PointerTarget() {
    WindowSystem& ws = Ws();
    if (WindowRecord* captured = Lookup(ws.capture))
        return captured;
    return WindowUnderPointer();
}

// The class must ask for double clicks with CS_DBLCLKS; otherwise each press stays a plain
// WM_LBUTTONDOWN, however quick.
bool IsDoubleClick(WindowRecord* target, Clock::time_point now) {
    WindowSystem& ws = Ws();
    if (!(target->cls->info.style & CS_DBLCLKS) || ws.lastClickWindow != target->handle)
        return false;
    return now - ws.lastClickTime <= kDoubleClickTime &&
           std::abs(ws.pointer.x - ws.lastClickPoint.x) <= kDoubleClickHalfBox &&
           std::abs(ws.pointer.y - ws.lastClickPoint.y) <= kDoubleClickHalfBox;
}

// Under capture the pointer may lie left of or above the target: with the origin at (300,200) and
// the pointer at (290,205) the message carries (-10,5), so receivers must read the packed halves
// as signed.
void PostMouse(WindowRecord* target, UINT message) {
    WindowSystem& ws = Ws();
    const POINT origin = ScreenOrigin(target);
    const WPARAM keys = ws.leftDown ? MK_LBUTTON : 0;
    PostLocked(target->handle, message, keys,
               MAKELPARAM(ws.pointer.x - origin.x, ws.pointer.y - origin.y));
}

} // namespace

void PushRawInput(const RawInput& input) {
    WindowSystem& ws = Ws();
    EnsureDisplay();
    // Only a move directly behind another replaces it, so a press keeps its place between moves:
    // move, move, down, move is queued as move, down, move.
    if (input.kind == RawInput::Move && !ws.raw.empty() && ws.raw.back().kind == RawInput::Move)
        ws.raw.back() = input;
    else
        ws.raw.push_back(input);
    WakeQueue(ws.displayQueue);
}

// ws.raw must not be empty. The event is copied and removed before it is handled, so the queue no
// longer holds it while messages are posted.
void ConvertRawInput() {
    WindowSystem& ws = Ws();
    const RawInput input = ws.raw.front();
    ws.raw.pop_front();
    switch (input.kind) {
    case RawInput::Move:
        MovePointer(input.screen);
        if (WindowRecord* target = PointerTarget())
            PostMouse(target, WM_MOUSEMOVE);
        break;
    case RawInput::Down: {
        MovePointer(input.screen);
        TooltipsFollowPointer(true);
        // Set before posting, so that the press itself carries MK_LBUTTON; the release clears it
        // first and carries none.
        ws.leftDown = true;
        WindowRecord* target = PointerTarget();
        if (target == nullptr)
            break;
        FocusClickedWindow(target);
        const Clock::time_point now = Clock::now();
        if (IsDoubleClick(target, now)) {
            // A third press starts over rather than making another double click.
            ws.lastClickWindow = nullptr;
            PostMouse(target, WM_LBUTTONDBLCLK);
        } else {
            ws.lastClickWindow = target->handle;
            ws.lastClickPoint = ws.pointer;
            ws.lastClickTime = now;
            PostMouse(target, WM_LBUTTONDOWN);
        }
        break;
    }
    case RawInput::Up:
        MovePointer(input.screen);
        ws.leftDown = false;
        if (WindowRecord* target = PointerTarget())
            PostMouse(target, WM_LBUTTONUP);
        break;
    case RawInput::Leave:
        ws.pointerInside = false;
        CheckLeave();
        TooltipsFollowPointer(false);
        break;
    case RawInput::Focus:
        SetActiveLocked(input.hwnd);
        break;
    case RawInput::Close:
        // For the main window the display queue's quit flag is raised too, without waiting for
        // WM_CLOSE to be handled.
        PostLocked(input.hwnd, WM_CLOSE, 0, 0);
        if (input.hwnd == ws.mainWindow && ws.displayQueue != nullptr)
            ws.displayQueue->quit = true;
        break;
    case RawInput::KeyDown:
    case RawInput::KeyUp:
        ConvertKeyInput(input);
        break;
    }
}

// A null or dead handle, or an overlay, leaves no window active. Otherwise the frame root becomes
// active, so a child's handle will do.
void SetActiveLocked(HWND topLevel) {
    WindowSystem& ws = Ws();
    WindowRecord* w = Lookup(topLevel);
    if (w == nullptr || w->overlay) {
        ws.active = nullptr;
        FocusFollowsActivation();
        return;
    }
    w = FrameRoot(w);
    // A window that never activates (a display that focused it anyway) leaves the activation
    // with its owner's window.
    if (w->exStyle & WS_EX_NOACTIVATE) {
        // With no owner to pass the activation to, the present active window and the z-order stay
        // as they are.
        if (w->owner == nullptr)
            return;
        w = FrameRoot(w->owner);
    }
    ws.active = w->handle;
    // The end of topLevels is the top of the z-order, so this raises the window.
    auto& tops = ws.topLevels;
    tops.erase(std::remove(tops.begin(), tops.end(), w), tops.end());
    tops.push_back(w);
    FocusFollowsActivation();
}

// Drops the handle from every role without sending or posting anything, so a window that goes away
// while captured or tracked gets no WM_CAPTURECHANGED or WM_MOUSELEAVE from here.
void ForgetWindowInput(HWND hwnd) {
    WindowSystem& ws = Ws();
    if (ws.capture == hwnd)
        ws.capture = nullptr;
    if (ws.tracking == hwnd)
        ws.tracking = nullptr;
    if (ws.active == hwnd)
        ws.active = nullptr;
    if (ws.focus == hwnd)
        ws.focus = nullptr;
    if (ws.lastClickWindow == hwnd)
        ws.lastClickWindow = nullptr;
    if (ws.mainWindow == hwnd)
        ws.mainWindow = nullptr;
}

// Null means either that hwnd is not a window, in which case the capture is unchanged, or that no
// live window held it before.
HWND SetCapture(HWND hwnd) {
    HWND previous;
    {
        WsLock lock(Ws().mutex);
        WindowSystem& ws = Ws();
        if (Lookup(hwnd) == nullptr)
            return nullptr;
        previous = Lookup(ws.capture) != nullptr ? ws.capture : nullptr;
        ws.capture = hwnd;
    }
    // Sent outside the lock's scope because it runs a window procedure. The new capture is already
    // in place by then, and a window capturing again is not told.
    if (previous != nullptr && previous != hwnd)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL ReleaseCapture() {
    HWND previous;
    {
        WsLock lock(Ws().mutex);
        previous = Lookup(Ws().capture) != nullptr ? Ws().capture : nullptr;
        Ws().capture = nullptr;
    }
    if (previous != nullptr)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(Ws().capture);
    return w != nullptr && w->queue == CurrentQueueIfAny() ? w->handle : nullptr;
}

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (track == nullptr || !(track->dwFlags & TME_LEAVE) ||
        (track->dwFlags & ~(TME_LEAVE | TME_CANCEL)) != 0)
        return FALSE;
    WsLock lock(Ws().mutex);
    WindowSystem& ws = Ws();
    WindowRecord* w = Lookup(track->hwndTrack);
    if (w == nullptr)
        return FALSE;
    if (track->dwFlags & TME_CANCEL) {
        if (ws.tracking == w->handle)
            ws.tracking = nullptr;
        return TRUE;
    }
    // The pointer is already elsewhere, so the leave is posted now; a pending request is dropped
    // first, or the window could get a second one.
    if (WindowUnderPointer() != w) {
        if (ws.tracking == w->handle)
            ws.tracking = nullptr;
        PostLocked(w->handle, WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    ws.tracking = w->handle;
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
    if (point == nullptr)
        return FALSE;
    WsLock lock(Ws().mutex);
    *point = Ws().pointer;
    return TRUE;
}

HWND GetActiveWindow() {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(Ws().active);
    return w != nullptr && w->queue == CurrentQueueIfAny() ? w->handle : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    WsLock lock(Ws().mutex);
    WindowSystem& ws = Ws();
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr)
        return nullptr;
    // Read before the change, which overwrites ws.active.
    const HWND previous = Handle(Lookup(ws.active));
    SetActiveLocked(hwnd);
    return previous;
}

HWND WindowFromPoint(POINT point) {
    WsLock lock(Ws().mutex);
    return Handle(HitTest(point));
}
