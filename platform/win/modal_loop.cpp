#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window_system.h"

INT_PTR RunModalLoop(HWND dialog, HWND owner) {
    {
        WsLock lock(Ws().mutex);
        WindowRecord* w = Lookup(dialog);
        if (w == nullptr)
            return -1;
        w->dialogEnded = false;
    }
    // An owner that was disabled before stays so afterwards.
    const bool reenable = owner != nullptr && IsWindowEnabled(owner);
    if (reenable)
        EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);

    INT_PTR result = -1;
    for (;;) {
        {
            WsLock lock(Ws().mutex);
            WindowRecord* w = Lookup(dialog);
            if (w == nullptr)
                break;
            if (w->dialogEnded) {
                result = w->dialogResult;
                break;
            }
        }
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The outer loop has to see the quit request too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    // The owner comes back before the dialog goes, so the focus has somewhere to land.
    if (reenable)
        EnableWindow(owner, TRUE);
    if (owner != nullptr && IsWindow(owner))
        SetActiveWindow(owner);
    if (IsWindow(dialog))
        ShowWindow(dialog, SW_HIDE);
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(dialog);
    if (w == nullptr)
        return FALSE;
    w->dialogEnded = true;
    w->dialogResult = result;
    // The loop may be asleep in GetMessageA, or the call may come from another thread: a
    // message makes it look at the flag.
    PostLocked(dialog, WM_NULL, 0, 0);
    return TRUE;
}
