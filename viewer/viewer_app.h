// The viewer module's application object: one per loaded copy of K7TZVIEW.OCX.
#pragma once

#include "platform/afx/cole_control_module.h"

class ViewerApp : public COleControlModule {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
};
