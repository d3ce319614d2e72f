/*
 * Builds a modal message box from a popup window, a STATIC label and a BUTTON, sized from the
 * measured text. RunMessageBoxWindow creates the windows, enters RunModalLoop and destroys the box
 * afterwards, while MessageBoxProc turns each way of dismissing it into EndDialog with IDOK. The
 * owner's rectangle is copied under the lock, which is released before any window is created.
 */
#include "platform/win/message_box_window.h"

#include "platform/gdi/gdi.h"
#include "platform/win/builtin_classes.h"
#include "platform/win/control_face.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/keyboard.h"
#include "platform/win/messages.h"
#include "platform/win/window_system.h"
#include "platform/win/window_tree.h"

#include <algorithm>

namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMinWidth = 160;

LRESULT MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            EndDialog(hwnd, IDOK);
            return 0;
        }
        break;
    case WM_COMMAND:
        // The low word is the control's id, here the IDOK given to the button as its menu
        // argument.
        if (LOWORD(wParam) == IDOK) {
            EndDialog(hwnd, IDOK);
            return 0;
        }
        break;
    case WM_CLOSE:
        EndDialog(hwnd, IDOK);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The owner's top-level window, whose rectangle the box is centred over; null for none.
HWND OwnerTop(HWND owner, RECT* ownerRect) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(owner);
    if (w == nullptr)
        return nullptr;
    w = FrameRoot(w);
    *ownerRect = w->rect;
    return w->handle;
}

} // namespace

WNDCLASSA MessageBoxClass() {
    return BuiltinClass(WC_MESSAGEBOX, CS_GLOBALCLASS, MessageBoxProc, COLOR_BTNFACE);
}

bool RunMessageBoxWindow(HWND owner, const std::string& caption, const std::string& text) {
    const SIZE textSize = ControlTextSize(text);
    // Text of 200 by 13 gives a width of 224 and a height of 12 + 13 + 12 + 23 + 12 = 72; text 100
    // wide would give 124 and is raised to 160.
    const int width = std::max<int>(kMinWidth, textSize.cx + 2 * kMargin);
    const int height = kMargin + textSize.cy + kMargin + kButtonHeight + kMargin;
    // OwnerTop leaves this rectangle alone when there is no owner; being the box's own size at the
    // origin, it then makes x and y 0.
    RECT ownerRect{0, 0, width, height};
    const HWND top = OwnerTop(owner, &ownerRect);
    const int x = (ownerRect.left + ownerRect.right - width) / 2;
    const int y = (ownerRect.top + ownerRect.bottom - height) / 2;

    // Created without WS_VISIBLE, so the box can still be destroyed unseen if a child cannot be
    // made.
    HWND box = CreateWindowExA(0, WC_MESSAGEBOX, caption.c_str(), WS_POPUP | WS_CAPTION, x, y,
                               width, height, top, nullptr, nullptr, nullptr);
    if (box == nullptr)
        return false;
    HWND label =
        CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, kMargin,
                        kMargin, textSize.cx, textSize.cy, box, nullptr, nullptr, nullptr);
    HWND ok = CreateWindowExA(
        0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, (width - kButtonWidth) / 2,
        height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, box,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDOK)), nullptr, nullptr);
    if (label == nullptr || ok == nullptr) {
        DestroyWindow(box);
        return false;
    }
    RunModalLoop(box, top);
    DestroyWindow(box);
    return true;
}
