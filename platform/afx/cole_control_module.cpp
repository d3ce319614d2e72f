/*
 * Supplies the runtime class data that ties COleControlModule to CWinApp.
 */
#include "platform/afx/cole_control_module.h"

IMPLEMENT_DYNAMIC(COleControlModule, CWinApp)
