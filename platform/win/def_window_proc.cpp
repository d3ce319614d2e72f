/*
 * Gives messages that a window procedure passes on their default effect: closing destroys the
 * window, erasing fills it with its class brush, and the text messages work on the window record.
 * Messages without a case are answered 0.
 */
#include "platform/gdi/draw.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"

namespace {

LRESULT EraseWithClassBrush(HWND hwnd, HDC dc) {
    HBRUSH brush = nullptr;
    RECT client{};
    {
        WsLock lock(Ws().mutex);
        WindowRecord* w = Lookup(hwnd);
        if (w == nullptr)
            return 0;
        // The brush and size are copied under the lock, so the fill can run after it is released.
        brush = w->cls->info.hbrBackground;
        client = RECT{0, 0, w->Width(), w->Height()};
    }
    // Without a brush nothing is erased: what the parent painted under the window stays.
    if (brush == nullptr || dc == nullptr)
        return 0;
    FillRect(dc, &client, brush);
    return 1;
}

} // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The pair runs though nothing is drawn: in Win32, BeginPaint validates the update region,
        // without which WM_PAINT would keep coming.
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseWithClassBrush(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT: {
        WsLock lock(Ws().mutex);
        WindowRecord* w = Lookup(hwnd);
        if (w == nullptr)
            return FALSE;
        const auto* text = reinterpret_cast<LPCSTR>(lParam);
        // Null text is stored as an empty string.
        w->text = text != nullptr ? text : "";
        return TRUE;
    }
    case WM_GETTEXT:
        return GetWindowTextA(hwnd, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return GetWindowTextLengthA(hwnd);
    default:
        return 0;
    }
}
