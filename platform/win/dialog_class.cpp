/*
 * Turns closing a dialog into a cancel command sent to the dialog itself, leaving other messages
 * to the default handling.
 */
#include "platform/win/dialog_class.h"

#include "platform/gdi/gdi_object.h"
#include "platform/win/builtin_classes.h"
#include "platform/win/dialog.h"
#include "platform/win/messages.h"

namespace {

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        // DefWindowProcA is skipped here because it would destroy the window.
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

WNDCLASSA DialogClass() {
    return BuiltinClass(WC_DIALOG, CS_GLOBALCLASS, DialogProc, COLOR_BTNFACE);
}
