// COleControlModule: the application object of a control module. A module derives its
// application from it and calls the base's InitInstance and ExitInstance from its own, as the
// framework's control modules do; it adds nothing to CWinApp here.
#pragma once

#include "platform/afx/cwin_app.h"

class COleControlModule : public CWinApp {
    DECLARE_DYNAMIC(COleControlModule)
public:
    COleControlModule() = default;
};
