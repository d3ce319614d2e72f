/*
 * Paints labels and icons for a window class and sizes icon controls to their image. StaticProc
 * handles creation and painting itself and leaves other messages to ControlDefProc. Both paths
 * first take a snapshot of the window's record under the window system's lock, then decode or draw
 * from that copy. The icon is decoded again for each use; nothing is cached between calls.
 */
#include "platform/win/static_control.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/icon_file.h"
#include "platform/gdi/resource.h"
#include "platform/win/builtin_classes.h"
#include "platform/win/control_face.h"
#include "platform/win/controls.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window_system.h"

#include <cstdlib>
#include <string>

namespace {

// The platform's icon size, which an icon control takes whatever its template says.
constexpr int kIconSide = 32;

// The icon an SS_ICON control shows: resource "#ID" of its module.
bool LoadIcon(HINSTANCE instance, const std::string& text, IconImage* icon) {
    // The text "#101" yields 101. strtol stops at the first character that is not a digit, so
    // "#12ab" yields 12, while "#" alone, "#0" and "#65536" are refused: an identifier has to fit
    // a nonzero WORD.
    if (text.size() < 2 || text[0] != '#')
        return false;
    const long id = std::strtol(text.c_str() + 1, nullptr, 10);
    if (id <= 0 || id > 0xFFFF)
        return false;
    DWORD size = 0;
    const void* data = FindResourceData(instance, RT_ICON, static_cast<WORD>(id), &size);
    return data != nullptr && IconFileDecode(data, size, kIconSide, icon) == 0;
}

void DrawIcon(HDC dc, const IconImage& icon) {
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const size_t at = size_t(y) * size_t(icon.width) + size_t(x);
            // Transparent pixels are skipped, which leaves the background already in the DC
            // showing through.
            if (!icon.opaque[at])
                continue;
            const uint32_t rgb = icon.pixels[at];
            SetPixel(dc, x, y, RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
        }
    }
}

struct StaticState {
    std::string text;
    DWORD style = 0;
    RECT client{};
    bool enabled = true;
    HINSTANCE instance = nullptr;
    RECT rect{}; // in the parent's client coordinates
};

StaticState ReadState(HWND hwnd) {
    StaticState state;
    WsLock lock(Ws().mutex);
    // For a window that is gone the defaults stay: empty text and style 0, which is not SS_ICON,
    // so FitIcon does nothing.
    if (WindowRecord* w = Lookup(hwnd)) {
        state.text = w->text;
        state.style = w->style;
        state.client = RECT{0, 0, w->Width(), w->Height()};
        state.enabled = w->Enabled();
        state.instance = w->instance;
        state.rect = w->rect;
    }
    return state;
}

void Paint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    StaticState state = ReadState(hwnd);
    const DWORD type = state.style & SS_TYPEMASK;
    if (dc != nullptr && type == SS_ICON) {
        IconImage icon;
        if (LoadIcon(state.instance, state.text, &icon))
            DrawIcon(dc, icon);
    } else if (dc != nullptr) {
        const UINT align = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        ControlDrawText(dc, state.text, &state.client,
                        state.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT, align | DT_NOPREFIX);
    }
    EndPaint(hwnd, &paint);
}

// An icon control takes the size of its icon, as the platform's do.
void FitIcon(HWND hwnd) {
    const StaticState state = ReadState(hwnd);
    IconImage icon;
    if ((state.style & SS_TYPEMASK) == SS_ICON && LoadIcon(state.instance, state.text, &icon))
        MoveWindow(hwnd, state.rect.left, state.rect.top, icon.width, icon.height, FALSE);
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        Paint(hwnd);
        return 0;
    }
    // CreateWindowExA reads the rectangle after WM_CREATE, so the WM_SIZE that follows already
    // carries the icon's size.
    if (message == WM_CREATE)
        FitIcon(hwnd);
    return ControlDefProc(hwnd, message, wParam, lParam);
}

} // namespace

WNDCLASSA StaticClass() {
    return BuiltinClass("STATIC", CS_GLOBALCLASS, StaticProc, COLOR_BTNFACE);
}
