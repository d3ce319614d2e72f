#include "platform/win/static_control.h"

#include "platform/gdi/gdi.h"
#include "platform/win/builtin_classes.h"
#include "platform/win/control_face.h"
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
        ControlDrawText(dc, text, &client, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT,
                        align | DT_NOPREFIX);
    }
    EndPaint(hwnd, &paint);
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        Paint(hwnd);
        return 0;
    }
    return ControlDefProc(hwnd, message, wParam, lParam);
}

} // namespace

WNDCLASSA StaticClass() {
    return BuiltinClass("STATIC", CS_GLOBALCLASS, StaticProc, COLOR_BTNFACE);
}
