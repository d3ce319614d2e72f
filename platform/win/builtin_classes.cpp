#include "platform/win/builtin_classes.h"

#include "platform/win/button_control.h"
#include "platform/win/class_table.h"
#include "platform/win/dialog_class.h"
#include "platform/win/static_control.h"
#include "platform/win/tooltip_control.h"

void RegisterBuiltinClasses(WindowSystem& ws) {
    AddClass(ws, ButtonClass());
    AddClass(ws, StaticClass());
    AddClass(ws, TooltipClass());
    AddClass(ws, DialogClass());
}
