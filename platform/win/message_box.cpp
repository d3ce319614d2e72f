#include "platform/win/dialog.h"
#include "platform/win/display_backend.h"
#include "platform/win/message_box_window.h"
#include "platform/win/window_system.h"

#include <cstdio>
#include <string>

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
    const std::string title = caption != nullptr ? caption : "Error";
    const std::string body = text != nullptr ? text : "";
    bool headless;
    {
        WindowSystem& ws = Ws();
        WsLock lock(ws.mutex);
        EnsureDisplay();
        ws.messageBoxes.push_back(title + ": " + body);
        headless = ws.backend->Kind() == DISPLAY_HEADLESS;
    }
    // Nobody can press OK on the headless display, so the box is answered at once; its text
    // still has to reach a person reading the run, as has that of a box that cannot be made.
    if (headless || !RunMessageBoxWindow(owner, title, body))
        std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    return IDOK;
}
