/*
 * Registers the built-in window classes and supplies the helper that fills in a class description.
 */
#include "platform/win/builtin_classes.h"

#include "platform/win/button_control.h"
#include "platform/win/class_table.h"
#include "platform/win/dialog_class.h"
#include "platform/win/message_box_window.h"
#include "platform/win/static_control.h"
#include "platform/win/tooltip_control.h"

#include <cstdint>

void RegisterBuiltinClasses(WindowSystem& ws) {
    AddClass(ws, ButtonClass());
    AddClass(ws, StaticClass());
    AddClass(ws, TooltipClass());
    AddClass(ws, DialogClass());
    AddClass(ws, MessageBoxClass());
}

WNDCLASSA BuiltinClass(LPCSTR name, UINT style, WNDPROC proc, int backgroundColor) {
    WNDCLASSA info{};
    info.style = style;
    info.lpfnWndProc = proc;
    // A system colour index is stored in the brush field as index + 1, so colour 0 becomes 1 and
    // is not mistaken for a null brush, which means no erasing.
    info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(backgroundColor + 1));
    info.lpszClassName = name;
    return info;
}
