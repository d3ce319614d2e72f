/*
 * Creates, shows, moves and destroys windows and answers queries about them. Handles are resolved
 * to WindowRecord pointers under the window system's lock, and such a pointer is good only while
 * the lock is held; before messages are sent the lock is released, and code that goes on looks the
 * handle up again, because a handler may have changed or destroyed the window. Creation links the
 * record, runs the thread's hook, then sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE before
 * showing. Destruction marks the whole tree, hides its root, sends the closing messages, then
 * frees the records.
 */
#include "platform/win/window.h"

#include "platform/win/class_table.h"
#include "platform/win/invalidation.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/raw_input.h"
#include "platform/win/thread_queue.h"
#include "platform/win/timer_table.h"
#include "platform/win/window_system.h"
#include "platform/win/window_tree.h"

#include <algorithm>
#include <cstring>

namespace {

HWND Handle(WindowRecord* w) {
    return w != nullptr ? w->handle : nullptr;
}

// Unlinks and frees a window whose WM_NCDESTROY has been handled.
void FreeWindow(WindowRecord* w) {
    WindowSystem& ws = Ws();
    // Lock held. The record leaves its parent's, owner's and top-level lists, and the timers,
    // queued messages and input state found by its handle go before the handle itself is released.
    if (w->parent != nullptr)
        std::erase(w->parent->children, w);
    if (w->owner != nullptr)
        std::erase(w->owner->owned, w);
    std::erase(ws.topLevels, w);
    // Owned windows of another thread could not be destroyed with their owner; they stay,
    // unowned.
    for (WindowRecord* o : w->owned)
        o->owner = nullptr;
    for (WindowRecord* c : w->children)
        c->parent = nullptr;
    RemoveTimers(w->handle);
    DropMessagesFor(w->handle, w->queue);
    ForgetWindowInput(w->handle);
    ReleaseHandle(w->handle);
    delete w;
}

// Adds the window's screen origin to the point (direction 1) or takes it away (-1). Takes the lock.
BOOL MoveByScreenOrigin(HWND hwnd, LPPOINT point, int direction) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr || point == nullptr)
        return FALSE;
    // For an origin of (100, 50), direction 1 turns (10, 5) into (110, 55) and -1 turns it back.
    const POINT origin = ScreenOrigin(w);
    point->x += direction * origin.x;
    point->y += direction * origin.y;
    return TRUE;
}

// The value of one of the window's longs, 0 for an index it does not keep. Lock held.
LONG_PTR ReadLong(const WindowRecord* w, int index) {
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default:
        return 0;
    }
}

void SendSizeAndMove(HWND hwnd, RECT rect, bool moved, bool sized) {
    // Call without the lock, since both messages run handlers. A size of 200 by 100 travels as 200
    // in the low word and 100 in the high; for a child, WM_MOVE carries the position in its
    // parent's client area.
    if (sized) {
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
    }
    if (moved)
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
}

} // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    for (int* value : {&x, &y, &width, &height}) {
        if (*value == CW_USEDEFAULT)
            *value = 0;
    }
    WindowSystem& ws = Ws();
    WsLock lock(ws.mutex);
    std::shared_ptr<ClassRecord> cls = FindClass(ws, className);
    if (!cls)
        return nullptr;
    WindowRecord* parentRecord = nullptr;
    if (parent != nullptr) {
        parentRecord = Lookup(parent);
        // A dying parent's tree has already been collected, so a child added now would miss its
        // destroy messages.
        if (parentRecord == nullptr || parentRecord->destroying)
            return nullptr;
    }
    if ((style & WS_CHILD) && parentRecord == nullptr)
        return nullptr;

    ThreadQueue* queue = CurrentQueue();
    auto* w = new WindowRecord;
    w->cls = cls;
    w->proc = cls->info.lpfnWndProc;
    w->queue = queue;
    // Negative sizes count as 0, so right and bottom do not lie before left and top.
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // WS_VISIBLE is held back until the create messages are over. If it were set here, the
    // ShowWindow call at the end would see no change and skip both WM_SHOWWINDOW and the frame.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = instance;
    w->text = windowName != nullptr ? windowName : "";
    w->overlay = (cls->info.style & CS_OVERLAY) != 0;
    // For a child the menu argument carries its control id. Any other window takes the parent
    // argument as its owner.
    if (style & WS_CHILD) {
        w->parent = parentRecord;
        w->id = reinterpret_cast<UINT_PTR>(menu);
        parentRecord->children.push_back(w);
    } else {
        w->owner = parentRecord;
        if (parentRecord != nullptr)
            parentRecord->owned.push_back(w);
        ws.topLevels.push_back(w);
        EnsureDisplay();
    }
    const HWND hwnd = AllocateHandle(w);
    w->handle = hwnd;
    // Copied under the lock and called after it is released. The hook runs before the first
    // message, so it can still replace the window procedure that receives WM_NCCREATE.
    const CreateWindowHook hook = queue->createHook;
    void* const hookContext = queue->createContext;
    lock.unlock();

    CREATESTRUCTA create{
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    if (hook != nullptr)
        hook(hwnd, &create, hookContext);
    // The hook may have destroyed the window, hence the check. A WM_NCCREATE result of 0 gives up
    // the window; for WM_CREATE it is -1, so a plain 0 means success there.
    if (IsWindow(hwnd) &&
        SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (IsWindow(hwnd) &&
        SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    RECT rect;
    {
        WsLock again(ws.mutex);
        WindowRecord* created = Lookup(hwnd);
        if (created == nullptr)
            return nullptr;
        // Read again because a WM_CREATE handler may have moved or resized the window, as an icon
        // control does.
        rect = created->rect;
    }
    SendSizeAndMove(hwnd, rect, true, true);
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    WindowSystem& ws = Ws();
    std::vector<HWND> tree;
    std::vector<HWND> ownedWindows;
    {
        WsLock lock(ws.mutex);
        WindowRecord* w = Lookup(hwnd);
        if (w == nullptr || w->queue != CurrentQueueIfAny())
            return FALSE;
        // A handler that destroys the window again during its destruction gets TRUE and nothing is
        // repeated.
        if (w->destroying)
            return TRUE;
        if (w->Visible())
            InvalidateUnder(w);
        std::vector<WindowRecord*> records;
        CollectTree(w, records);
        for (WindowRecord* t : records) {
            t->destroying = true;
            // Handles are kept instead of pointers, because the handlers below run without the
            // lock.
            tree.push_back(t->handle);
            for (WindowRecord* o : t->owned)
                ownedWindows.push_back(o->handle);
            ForgetWindowInput(t->handle);
        }
        // Gone from the screen before the first handler runs, as on the platform.
        w->style &= ~WS_VISIBLE;
        ClearUpdates(w);
    }
    // Owned windows go first, through a full DestroyWindow each. One made by another thread is
    // refused there and ends up unowned in FreeWindow.
    for (HWND o : ownedWindows)
        DestroyWindow(o);
    for (HWND h : tree)
        SendMessageA(h, WM_DESTROY, 0, 0);
    // WM_DESTROY followed CollectTree's order and WM_NCDESTROY takes the reverse. The records live
    // until both rounds are over, so handlers can still query the windows of the tree.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        SendMessageA(*it, WM_NCDESTROY, 0, 0);
    WsLock lock(ws.mutex);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        if (WindowRecord* t = Lookup(*it))
            FreeWindow(t);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    WsLock lock(Ws().mutex);
    return Lookup(hwnd) != nullptr ? TRUE : FALSE;
}

void SetCreateWindowHook(CreateWindowHook hook, void* context) {
    WsLock lock(Ws().mutex);
    // The hook is kept per thread and affects just the windows that thread creates; a new call
    // replaces it and null turns it off.
    ThreadQueue* queue = CurrentQueue();
    queue->createHook = hook;
    queue->createContext = context;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure != nullptr ? procedure(hwnd, message, wParam, lParam) : 0;
}

BOOL ShowWindow(HWND hwnd, int command) {
    WindowSystem& ws = Ws();
    const bool show = command != SW_HIDE;
    // Any command but SW_HIDE shows the window, but only these two activate it; tips use
    // SW_SHOWNA.
    const bool activate = command == SW_SHOW || command == SW_SHOWNORMAL;
    bool wasVisible;
    {
        WsLock lock(ws.mutex);
        WindowRecord* w = Lookup(hwnd);
        if (w == nullptr)
            return FALSE;
        wasVisible = w->Visible();
        // Without a change of visibility WM_SHOWWINDOW is not sent, but showing a visible
        // top-level window again may still activate it.
        if (wasVisible == show) {
            if (show && activate && !w->IsChild() && !w->overlay)
                SetActiveLocked(hwnd);
            return wasVisible;
        }
    }
    SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    WsLock lock(ws.mutex);
    WindowRecord* w = Lookup(hwnd);
    // The WM_SHOWWINDOW handler ran without the lock and may have destroyed the window or changed
    // its visibility itself.
    if (w == nullptr || w->destroying || w->Visible() == show)
        return wasVisible;
    if (show) {
        w->style |= WS_VISIBLE;
        if (!w->IsChild()) {
            EnsureFrame(w);
            // The first unowned top-level window to be shown becomes the main one, and once that
            // is gone the next one shown takes its place.
            if (!w->overlay && w->owner == nullptr && Lookup(ws.mainWindow) == nullptr)
                ws.mainWindow = hwnd;
            if (!w->overlay && activate)
                SetActiveLocked(hwnd);
        }
        InvalidateTree(w);
        if (w->overlay)
            InvalidateUnder(w); // the part of the frame it covers is shown anew
    } else {
        w->style &= ~WS_VISIBLE;
        InvalidateUnder(w);
        ClearUpdates(w);
        // Hiding the active window leaves none active; no successor is chosen here.
        if (ws.active == hwnd)
            ws.active = nullptr;
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    return w != nullptr && Showing(w) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    bool wasDisabled;
    {
        WsLock lock(Ws().mutex);
        WindowRecord* w = Lookup(hwnd);
        if (w == nullptr)
            return FALSE;
        wasDisabled = !w->Enabled();
        // The result is the earlier state, not success. Disabling a disabled window compares true
        // with true and returns before WM_ENABLE is sent.
        if (wasDisabled == !enable)
            return wasDisabled;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
    }
    SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    return w != nullptr && w->Enabled() ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr)
        return nullptr;
    // A child gives its parent, a top-level window its owner, or null if it has none.
    return Handle(w->parent != nullptr ? w->parent : w->owner);
}

int GetDlgCtrlID(HWND hwnd) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    return w != nullptr && w->IsChild() ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND parent, int id) {
    WsLock lock(Ws().mutex);
    WindowRecord* p = Lookup(parent);
    if (p == nullptr)
        return nullptr;
    for (WindowRecord* child : p->children) {
        // Just direct children are searched, and one being destroyed is passed over, so a
        // replacement with the same id can be found.
        if (static_cast<int>(child->id) == id && !child->destroying)
            return child->handle;
    }
    return nullptr;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr || rect == nullptr)
        return FALSE;
    const POINT origin = ScreenOrigin(w);
    *rect = RECT{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr || rect == nullptr)
        return FALSE;
    *rect = RECT{0, 0, w->Width(), w->Height()};
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    const RECT rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    bool moved, sized;
    {
        WsLock lock(Ws().mutex);
        WindowRecord* w = Lookup(hwnd);
        if (w == nullptr)
            return FALSE;
        const RECT old = w->rect;
        moved = old.left != rect.left || old.top != rect.top;
        sized = w->Width() != rect.right - rect.left || w->Height() != rect.bottom - rect.top;
        if (!moved && !sized)
            return TRUE;
        // A tooltip is only shown over a frame, so it always needs showing anew.
        const bool redraw = w->Visible() && (repaint || w->overlay);
        // The old place is invalidated before the rectangle changes and the new one after, since
        // both need painting anew.
        if (redraw)
            InvalidateUnder(w);
        w->rect = rect;
        if (!w->IsChild() && w->frame)
            EnsureFrame(w); // a new size needs a new frame, which invalidates everything
        if (redraw) {
            InvalidateUnder(w);
            InvalidateTree(w);
        }
    }
    SendSizeAndMove(hwnd, rect, moved, sized);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    return MoveByScreenOrigin(hwnd, point, 1);
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    return MoveByScreenOrigin(hwnd, point, -1);
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    return w != nullptr ? ReadLong(w, index) : 0;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr)
        return 0;
    const LONG_PTR old = ReadLong(w, index);
    switch (index) {
    case GWLP_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_ID:
        w->id = static_cast<UINT_PTR>(value);
        break;
    case GWL_STYLE: {
        // Visibility and the enabled state change only through their own calls, which also
        // send the messages and repaint.
        constexpr DWORD live = WS_VISIBLE | WS_DISABLED;
        // Passing 0 for a visible, disabled window leaves exactly those two bits set.
        w->style = (static_cast<DWORD>(value) & ~live) | (w->style & live);
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    default:
        break;
    }
    return old;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd))
        return FALSE;
    // Sent as a message so the window's own procedure can take part in the change; GetWindowTextA
    // reads the record directly and sends none.
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr || buffer == nullptr || maxCount <= 0)
        return 0;
    // maxCount includes the terminator: "Hello" with a maxCount of 4 copies "Hel" and returns 3.
    const int length = std::min<int>(static_cast<int>(w->text.size()), maxCount - 1);
    std::memcpy(buffer, w->text.data(), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

int GetWindowTextLengthA(HWND hwnd) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    return w != nullptr ? static_cast<int>(w->text.size()) : 0;
}
