/*
 * Draws and measures control text in the default GUI font, and adds repaints to the default
 * message handling.
 */
#include "platform/win/control_face.h"

#include "platform/gdi/gdi.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"

void ControlDrawText(HDC dc, const std::string& text, RECT* rect, int colorIndex, UINT format) {
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(colorIndex));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), rect, format);
    // The caller's font goes back in, as the context outlives this call.
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
}

SIZE ControlTextSize(const std::string& text) {
    SIZE size{0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr)
        return size;
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only measures, growing the empty rectangle to fit; DT_NOPREFIX counts an
    // ampersand as an ordinary character. On failure the size stays 0 by 0.
    if (DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX))
        size = SIZE{r.right - r.left, r.bottom - r.top};
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    DeleteDC(dc);
    return size;
}

LRESULT ControlDefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        // The text is stored first and the repaint requested after, so painting cannot pick up the
        // old text.
        const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
