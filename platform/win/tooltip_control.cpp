/*
 * Shows a short text in a small box once the pointer has rested on a registered area of some
 * window. Mouse messages relayed to the control pick a tool and start a one-shot rest timer; when
 * it fires, the live pointer position is checked again and the box is measured, placed and shown.
 * TooltipsFollowPointer takes tips away as pointer input arrives, even if nothing is relayed. The
 * state lives in TooltipData under the window system's lock, which Show releases before calls that
 * send messages.
 */
#include "platform/win/tooltip_control.h"

#include "platform/gdi/gdi.h"
#include "platform/win/builtin_classes.h"
#include "platform/win/control_data.h"
#include "platform/win/control_face.h"
#include "platform/win/input.h"
#include "platform/win/invalidation.h"
#include "platform/win/paint.h"
#include "platform/win/rect.h"
#include "platform/win/timer.h"
#include "platform/win/tooltip.h"
#include "platform/win/window_tree.h"

#include <algorithm>
#include <string>

namespace {

constexpr UINT_PTR kRestTimer = 1;
// The tip sits this far below the pointer's hot spot, clear of the arrow.
constexpr int kBelowPointer = 20;
constexpr int kPadX = 4;
constexpr int kPadY = 2;

struct Tool {
    UINT flags;
    HWND hwnd;
    UINT_PTR id;
    RECT rect;
    std::string text;
};

// The state goes from idle to pending (timer running) to shown, and HideLocked brings it back to
// idle. current is an index into tools, so it has to be reset when a tool is removed; a value of 0
// or more does not mean that a tip is visible.
struct TooltipData final : ControlData {
    bool active = true;
    std::vector<Tool> tools;
    int current = -1; // the tool the pointer rests on, or whose tip is shown
    bool pending = false;
    bool shown = false;
    POINT restPoint{0, 0}; // screen point of the last relayed move
    POINT anchor{0, 0};    // pointer position the shown tip was placed at
};

HWND ToolWindow(const Tool& t) {
    return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
}

// Makes a copy, so the sender may reuse its buffer after the message. A null pointer falls below
// 0x10000 and gives an empty text too.
std::string TextOf(const TOOLINFOA* info) {
    const auto value = reinterpret_cast<uintptr_t>(info->lpszText);
    // Resource identifiers and the text callback are not offered by this layer; such a tool
    // has no text and shows no tip.
    if (value < 0x10000 || value == static_cast<uintptr_t>(-1))
        return std::string();
    return info->lpszText;
}

// A tool is identified by its window and id together; flags, rectangle and text play no part in
// the match.
bool SameTool(const Tool& t, const TOOLINFOA* info) {
    return t.hwnd == info->hwnd && t.id == info->uId;
}

// Lock held for the helpers below.
bool ToolScreenRect(const Tool& t, RECT* out) {
    WindowRecord* w = Lookup(ToolWindow(t));
    if (w == nullptr)
        return false;
    // A whole-window tool ignores the rectangle it was added with and takes the window's present
    // size, so it stays right after a resize.
    RECT r = (t.flags & TTF_IDISHWND) ? RECT{0, 0, w->Width(), w->Height()} : t.rect;
    const POINT origin = ScreenOrigin(w);
    OffsetRect(&r, origin.x, origin.y);
    *out = r;
    return true;
}

bool PointerOverTool(const Tool& t) {
    WindowSystem& ws = Ws();
    RECT r;
    if (!ws.pointerInside || !ToolScreenRect(t, &r) || !PtInRect(&r, ws.pointer))
        return false;
    // Being inside the rectangle is not enough: the hit must be the tool's own window, so a tool
    // covered there by another window does not count.
    return HitTest(ws.pointer) == Lookup(ToolWindow(t));
}

// Without TTS_ALWAYSTIP a tip shows only while the tool's top-level window is active.
bool ToolWindowActive(const Tool& t) {
    WindowRecord* w = Lookup(ToolWindow(t));
    WindowRecord* active = Lookup(Ws().active);
    return w != nullptr && active != nullptr && FrameRoot(w) == active;
}

// Takes the tip away without sending it messages: this runs while input is being handled.
void HideLocked(WindowRecord* self, TooltipData* data) {
    // If a WM_TIMER has already been retrieved, RestTimeOver finds pending cleared and stops.
    // current is left for the caller to set.
    data->pending = false;
    data->shown = false;
    const HWND hwnd = self->handle;
    std::erase_if(Ws().timers,
                  [hwnd](const TimerRecord& t) { return t.hwnd == hwnd && t.id == kRestTimer; });
    if (self->Visible()) {
        self->style &= ~WS_VISIBLE;
        InvalidateUnder(self);
        ClearUpdates(self);
    }
}

// Places the tip with the current tool's text below the pointer, inside the frame it is shown
// over, and shows it.
void Show(HWND hwnd) {
    std::string text;
    POINT anchor;
    RECT frame;
    {
        WsLock lock(Ws().mutex);
        WindowRecord* self = Lookup(hwnd);
        TooltipData* data = ControlDataOf<TooltipData>(hwnd);
        if (self == nullptr || data == nullptr || data->current < 0)
            return;
        const Tool& tool = data->tools[static_cast<size_t>(data->current)];
        WindowRecord* toolWindow = Lookup(ToolWindow(tool));
        if (tool.text.empty() || toolWindow == nullptr)
            return;
        text = tool.text;
        anchor = data->anchor;
        frame = DisplayRoot(toolWindow)->rect;
    }
    const SIZE size = ControlTextSize(text);
    // Each side has one pixel of border besides the padding: a text 60 wide and 13 high needs a
    // box of 70 by 19. Paint insets its text by the same amounts.
    const int width = size.cx + 2 * (kPadX + 1);
    const int height = size.cy + 2 * (kPadY + 1);
    // Shifted left to fit, with the frame's left edge winning if the tip is wider than the frame.
    // In a frame from 0 to 640, a tip 100 wide with the pointer at 600 starts at 540.
    int x = std::max(std::min<int>(anchor.x, frame.right - width), frame.left);
    int y = anchor.y + kBelowPointer;
    // Without room below, the tip goes above the pointer. With the frame's bottom at 480, the
    // pointer at 470 and a height of 19, 490 + 19 is too low, so y becomes 470 - 19 - 2 = 449.
    if (y + height > frame.bottom)
        y = anchor.y - height - 2;
    y = std::max<int>(y, frame.top);
    // Moving sends WM_SIZE and WM_MOVE, so the lock is let go first and the data is fetched afresh
    // below, in case the window has been destroyed meanwhile.
    MoveWindow(hwnd, x, y, width, height, FALSE);
    {
        WsLock lock(Ws().mutex);
        TooltipData* data = ControlDataOf<TooltipData>(hwnd);
        if (data == nullptr)
            return;
        data->shown = true;
    }
    ShowWindow(hwnd, SW_SHOWNA);
    // After a text change that keeps the box's size and place, the move and show calls above
    // change nothing, and this alone gets the new text painted.
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Relay(HWND hwnd, const MSG* msg) {
    bool arm = false;
    {
        WsLock lock(Ws().mutex);
        WindowRecord* self = Lookup(hwnd);
        TooltipData* data = ControlDataOf<TooltipData>(hwnd);
        if (self == nullptr || data == nullptr || !data->active || msg == nullptr)
            return;
        switch (msg->message) {
        case WM_MOUSEMOVE: {
            WindowRecord* from = Lookup(msg->hwnd);
            if (from == nullptr)
                return;
            const POINT origin = ScreenOrigin(from);
            const POINT screen{origin.x + GET_X_LPARAM(msg->lParam),
                               origin.y + GET_Y_LPARAM(msg->lParam)};
            // The first match in the order of adding wins when tools overlap.
            int found = -1;
            for (size_t i = 0; i < data->tools.size() && found < 0; ++i) {
                RECT r;
                if (ToolWindow(data->tools[i]) == msg->hwnd && ToolScreenRect(data->tools[i], &r) &&
                    PtInRect(&r, screen))
                    found = static_cast<int>(i);
            }
            if (found < 0) {
                HideLocked(self, data);
                data->current = -1;
                return;
            }
            if (data->shown && data->current == found)
                return;
            // Moves come both through the framework's pre-translation and from the button's
            // own handler; only a move to a new point restarts the rest time.
            if (data->pending && data->current == found && screen.x == data->restPoint.x &&
                screen.y == data->restPoint.y)
                return;
            if (data->shown)
                HideLocked(self, data);
            data->current = found;
            data->pending = true;
            data->restPoint = screen;
            arm = true;
            break;
        }
        // A press, a release or leaving the window cancels both a tip and a running rest; the next
        // relayed move over a tool starts anew.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSELEAVE:
            HideLocked(self, data);
            data->current = -1;
            return;
        default:
            return;
        }
    }
    // Setting the same id again moves the deadline, so the 500 ms count from the last move to a
    // new point.
    if (arm)
        SetTimer(hwnd, kRestTimer, TOOLTIP_INITIAL_DELAY_MS, nullptr);
}

void RestTimeOver(HWND hwnd) {
    // Window timers repeat, so this one is stopped at once to fire a single time per rest.
    KillTimer(hwnd, kRestTimer);
    {
        WsLock lock(Ws().mutex);
        TooltipData* data = ControlDataOf<TooltipData>(hwnd);
        if (data == nullptr || !data->pending || data->current < 0)
            return;
        data->pending = false;
        const Tool& tool = data->tools[static_cast<size_t>(data->current)];
        // The relayed point may be stale by now, so the current pointer is tested. On failure
        // pending is already false, and a further relayed move over the tool starts the timer
        // again.
        if (!PointerOverTool(tool) || !ToolWindowActive(tool))
            return;
        data->anchor = Ws().pointer;
    }
    Show(hwnd);
}

LRESULT AddTool(HWND hwnd, const TOOLINFOA* info) {
    if (info == nullptr)
        return FALSE;
    WsLock lock(Ws().mutex);
    TooltipData* data = ControlDataOf<TooltipData>(hwnd);
    if (data == nullptr)
        return FALSE;
    data->tools.push_back(Tool{info->uFlags, info->hwnd, info->uId, info->rect, TextOf(info)});
    return TRUE;
}

void DeleteTool(HWND hwnd, const TOOLINFOA* info) {
    if (info == nullptr)
        return;
    WsLock lock(Ws().mutex);
    WindowRecord* self = Lookup(hwnd);
    TooltipData* data = ControlDataOf<TooltipData>(hwnd);
    if (self == nullptr || data == nullptr)
        return;
    auto found = std::find_if(data->tools.begin(), data->tools.end(),
                              [info](const Tool& t) { return SameTool(t, info); });
    if (found == data->tools.end())
        return;
    // Erasing shifts the later tools down by one, so a kept current could name the wrong tool or
    // lie past the end. The tip is therefore taken away even when a different tool is removed.
    HideLocked(self, data);
    data->current = -1;
    data->tools.erase(found);
}

void UpdateText(HWND hwnd, const TOOLINFOA* info) {
    if (info == nullptr)
        return;
    bool reshow = false;
    {
        WsLock lock(Ws().mutex);
        TooltipData* data = ControlDataOf<TooltipData>(hwnd);
        if (data == nullptr)
            return;
        for (size_t i = 0; i < data->tools.size(); ++i) {
            if (SameTool(data->tools[i], info)) {
                data->tools[i].text = TextOf(info);
                reshow = data->shown && data->current == static_cast<int>(i);
            }
        }
    }
    // Show measures the new text and reuses the stored anchor, so the tip is resized without
    // jumping to the present pointer.
    if (reshow)
        Show(hwnd);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    std::string text;
    RECT client{};
    {
        WsLock lock(Ws().mutex);
        WindowRecord* self = Lookup(hwnd);
        TooltipData* data = ControlDataOf<TooltipData>(hwnd);
        if (self != nullptr && data != nullptr && data->current >= 0)
            text = data->tools[static_cast<size_t>(data->current)].text;
        if (self != nullptr)
            client = RECT{0, 0, self->Width(), self->Height()};
    }
    if (dc != nullptr) {
        HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
        const RECT edges[] = {{0, 0, client.right, 1},
                              {0, client.bottom - 1, client.right, client.bottom},
                              {0, 0, 1, client.bottom},
                              {client.right - 1, 0, client.right, client.bottom}};
        for (const RECT& edge : edges)
            FillRect(dc, &edge, frame);
        RECT inner{1 + kPadX, 1 + kPadY, client.right - 1 - kPadX, client.bottom - 1 - kPadY};
        ControlDrawText(dc, text, &inner, COLOR_INFOTEXT,
                        DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    EndPaint(hwnd, &paint);
}

LRESULT TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
    switch (message) {
    case TTM_ACTIVATE: {
        WsLock lock(Ws().mutex);
        WindowRecord* self = Lookup(hwnd);
        TooltipData* data = ControlDataOf<TooltipData>(hwnd);
        if (self != nullptr && data != nullptr) {
            data->active = wParam != 0;
            // Deactivating hides a tip and stops a pending rest; activating shows nothing until a
            // move is relayed.
            if (!data->active)
                HideLocked(self, data);
        }
        return 0;
    }
    case TTM_ADDTOOLA:
        return AddTool(hwnd, info);
    case TTM_DELTOOLA:
        DeleteTool(hwnd, info);
        return 0;
    case TTM_UPDATETIPTEXTA:
        UpdateText(hwnd, info);
        return 0;
    case TTM_GETTOOLCOUNT: {
        WsLock lock(Ws().mutex);
        TooltipData* data = ControlDataOf<TooltipData>(hwnd);
        return data != nullptr ? static_cast<LRESULT>(data->tools.size()) : 0;
    }
    case TTM_RELAYEVENT:
        Relay(hwnd, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_UPDATE: {
        bool shown;
        {
            WsLock lock(Ws().mutex);
            TooltipData* data = ControlDataOf<TooltipData>(hwnd);
            shown = data != nullptr && data->shown;
        }
        if (shown)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kRestTimer) {
            RestTimeOver(hwnd);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

// CS_OVERLAY makes CreateWindowExA mark the window as an overlay, which ShowWindow never activates
// and TooltipsFollowPointer looks for.
WNDCLASSA TooltipClass() {
    return BuiltinClass(TOOLTIPS_CLASSA, CS_GLOBALCLASS | CS_OVERLAY, TooltipProc, COLOR_INFOBK);
}

void TooltipsFollowPointer(bool pressed) {
    for (WindowRecord* w : Ws().topLevels) {
        if (!w->overlay || !w->control)
            continue;
        auto* data = dynamic_cast<TooltipData*>(w->control.get());
        // A pending tip is checked too, so leaving the tool or pressing a button stops the rest
        // timer before anything shows.
        if (data == nullptr || !(data->shown || data->pending))
            continue;
        const bool onTool =
            data->current >= 0 && PointerOverTool(data->tools[static_cast<size_t>(data->current)]);
        if (pressed || !onTool)
            HideLocked(w, data);
    }
}
