#include "platform/win/dialog.h"
#include "platform/win/display_backend.h"
#include "platform/win/window_system.h"

#include <string>

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    const std::string title = caption != nullptr ? caption : "Error";
    const std::string body = text != nullptr ? text : "";
    WindowSystem& ws = Ws();
    WsLock lock(ws.mutex);
    EnsureDisplay();
    ws.messageBoxes.push_back(title + ": " + body);
    ws.backend->ShowMessageBox(lock, title.c_str(), body.c_str());
    return IDOK;
}
