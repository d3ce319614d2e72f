#include "platform/win/dialog_class.h"

#include "platform/gdi/gdi_object.h"
#include "platform/win/dialog.h"
#include "platform/win/messages.h"

namespace {

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

WNDCLASSA DialogClass() {
    WNDCLASSA info{};
    info.style = CS_GLOBALCLASS;
    info.lpfnWndProc = DialogProc;
    info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    info.lpszClassName = WC_DIALOG;
    return info;
}
