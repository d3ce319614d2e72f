#include "platform/win/static_control.h"

#include "platform/gdi/gdi.h"
#include "platform/win/controls.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window_system.h"

#include <string>

namespace {

void Paint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    std::string text;
    DWORD style = 0;
    RECT client{};
    bool enabled = true;
    {
        WsLock lock(Ws().mutex);
        if (WindowRecord* w = Lookup(hwnd)) {
            text = w->text;
            style = w->style;
            client = RECT{0, 0, w->Width(), w->Height()};
            enabled = w->Enabled();
        }
    }
    const DWORD type = style & SS_TYPEMASK;
    // An icon control shows an icon image, which this layer cannot draw; it keeps its face.
    if (dc != nullptr && type != SS_ICON) {
        const UINT align = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        DrawTextA(dc, text.c_str(), -1, &client, align | DT_NOPREFIX);
        if (oldFont != nullptr)
            SelectObject(dc, oldFont);
    }
    EndPaint(hwnd, &paint);
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

WNDCLASSA StaticClass() {
    WNDCLASSA info{};
    info.style = CS_GLOBALCLASS;
    info.lpfnWndProc = StaticProc;
    info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    info.lpszClassName = "STATIC";
    return info;
}
