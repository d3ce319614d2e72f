/*
 * Runs push buttons and owner-drawn buttons from mouse messages. A press captures the mouse and
 * sinks the button, moves during the capture sink or raise it as the pointer enters or leaves, and
 * a release inside sends the parent WM_COMMAND. Two flags per window, guarded by the window
 * system's mutex, carry this state between messages. A change of the pushed flag asks for a
 * repaint, which draws from a copied snapshot.
 */
#include "platform/win/button_control.h"

#include "platform/gdi/gdi.h"
#include "platform/win/builtin_classes.h"
#include "platform/win/control_data.h"
#include "platform/win/control_face.h"
#include "platform/win/controls.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/rect.h"

#include <string>

namespace {

struct ButtonData final : ControlData {
    bool pushed = false;
    bool captured = false; // pressed here, and the mouse captured for it
};

struct ButtonState {
    DWORD style = 0;
    UINT id = 0;
    bool pushed = false;
    bool enabled = true;
    std::string text;
    RECT client{};
};

// Copies what painting needs under one lock, so the drawing itself runs without it on a consistent
// state. If the window is gone the defaults come back: style 0 and an empty client rectangle.
ButtonState ReadState(HWND hwnd) {
    WsLock lock(Ws().mutex);
    ButtonState state;
    WindowRecord* w = Lookup(hwnd);
    ButtonData* data = ControlDataOf<ButtonData>(hwnd);
    if (w == nullptr || data == nullptr)
        return state;
    state.style = w->style;
    state.id = static_cast<UINT>(w->id);
    state.pushed = data->pushed;
    state.enabled = w->Enabled();
    state.text = w->text;
    state.client = RECT{0, 0, w->Width(), w->Height()};
    return state;
}

void SetPushed(HWND hwnd, bool pushed) {
    {
        WsLock lock(Ws().mutex);
        ButtonData* data = ControlDataOf<ButtonData>(hwnd);
        // An unchanged value returns early, so mouse moves inside a held button cause no repaints.
        if (data == nullptr || data->pushed == pushed)
            return;
        data->pushed = pushed;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

void FillEdge(HDC dc, int left, int top, int right, int bottom, int color) {
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, GetSysColorBrush(color));
}

void DrawPushButton(HDC dc, const ButtonState& state) {
    const RECT& c = state.client;
    const bool isDefault = (state.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    RECT face = c;
    if (isDefault) {
        FillEdge(dc, c.left, c.top, c.right, c.top + 1, COLOR_WINDOWFRAME);
        FillEdge(dc, c.left, c.bottom - 1, c.right, c.bottom, COLOR_WINDOWFRAME);
        FillEdge(dc, c.left, c.top, c.left + 1, c.bottom, COLOR_WINDOWFRAME);
        FillEdge(dc, c.right - 1, c.top, c.right, c.bottom, COLOR_WINDOWFRAME);
        // The frame takes one pixel from each side: a 75 by 23 client leaves a 73 by 21 face for
        // the edges and text.
        face = RECT{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1};
    }
    // While pushed, the top and left edges take the shadow colour that the bottom and right edges
    // have in both states; with the shifted text this gives the sunken look.
    const int light = state.pushed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
    FillEdge(dc, face.left, face.top, face.right, face.top + 1, light);
    FillEdge(dc, face.left, face.top, face.left + 1, face.bottom, light);
    FillEdge(dc, face.left, face.bottom - 1, face.right, face.bottom, COLOR_BTNSHADOW);
    FillEdge(dc, face.right - 1, face.top, face.right, face.bottom, COLOR_BTNSHADOW);

    RECT text = face;
    if (state.pushed)
        OffsetRect(&text, 1, 1);
    ControlDrawText(dc, state.text, &text, state.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    const ButtonState state = ReadState(hwnd);
    if ((state.style & BS_TYPEMASK) == BS_OWNERDRAW) {
        DRAWITEMSTRUCT item{ODT_BUTTON,
                            state.id,
                            0,
                            ODA_DRAWENTIRE,
                            (state.pushed ? ODS_SELECTED : 0u) |
                                (state.enabled ? 0u : ODS_DISABLED),
                            hwnd,
                            dc,
                            state.client,
                            0};
        // The item lives on this stack frame and its context ends with EndPaint, so the parent has
        // to draw while the message is being handled and keep neither.
        if (HWND parent = GetParent(hwnd))
            SendMessageA(parent, WM_DRAWITEM, state.id, reinterpret_cast<LPARAM>(&item));
    } else if (dc != nullptr) {
        DrawPushButton(dc, state);
    }
    EndPaint(hwnd, &paint);
}

void Press(HWND hwnd) {
    {
        WsLock lock(Ws().mutex);
        ButtonData* data = ControlDataOf<ButtonData>(hwnd);
        if (data == nullptr)
            return;
        data->captured = true;
    }
    SetCapture(hwnd);
    SetPushed(hwnd, true);
}

void Release(HWND hwnd, LPARAM point) {
    bool captured, pushed;
    {
        WsLock lock(Ws().mutex);
        ButtonData* data = ControlDataOf<ButtonData>(hwnd);
        if (data == nullptr)
            return;
        captured = data->captured;
        pushed = data->pushed;
        // Cleared before ReleaseCapture, so that LoseCapture finds nothing to undo if a
        // WM_CAPTURECHANGED follows. The pushed state was saved above because SetPushed resets it
        // before the click is decided.
        data->captured = false;
    }
    if (!captured)
        return;
    SetPushed(hwnd, false);
    ReleaseCapture();
    RECT client;
    GetClientRect(hwnd, &client);
    // A click needs the button still sunk and the release point inside. Right and bottom are
    // exclusive: on a button 75 wide, x = 74 counts and x = 75 does not.
    if (pushed && PtInRect(&client, POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)})) {
        const int id = GetDlgCtrlID(hwnd);
        if (HWND parent = GetParent(hwnd)) {
            // Sent last and without the lock, since the parent's handler may do anything, even
            // destroy this button; nothing uses hwnd afterwards.
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd));
        }
    }
}

// Leaving the button raises it but keeps the captured flag, so coming back before the release
// sinks it again.
void Follow(HWND hwnd, LPARAM point) {
    bool captured;
    {
        WsLock lock(Ws().mutex);
        ButtonData* data = ControlDataOf<ButtonData>(hwnd);
        captured = data != nullptr && data->captured;
    }
    if (!captured)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    SetPushed(hwnd, PtInRect(&client, POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)}) != FALSE);
}

// Ends a press without a click when the capture goes elsewhere; after a normal release the flag is
// already clear and this does nothing.
void LoseCapture(HWND hwnd) {
    {
        WsLock lock(Ws().mutex);
        ButtonData* data = ControlDataOf<ButtonData>(hwnd);
        if (data == nullptr || !data->captured)
            return;
        data->captured = false;
    }
    SetPushed(hwnd, false);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // a quick second press is just another press for a button
        Press(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        Follow(hwnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        Release(hwnd, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window gaining the capture. When that is this button itself, the press
        // goes on.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            LoseCapture(hwnd);
        return 0;
    default:
        return ControlDefProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

WNDCLASSA ButtonClass() {
    // CS_DBLCLKS makes a quick second press arrive as WM_LBUTTONDBLCLK, which ButtonProc handles.
    // The redraw styles repaint on resizing, as the edges and centred text depend on the size.
    return BuiltinClass("BUTTON", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, ButtonProc,
                        COLOR_BTNFACE);
}
