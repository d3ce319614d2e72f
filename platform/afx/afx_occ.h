// Control containment: a module lets its windows host controls (CWnd::CreateControl) once it
// has enabled it, as a control module does in its InitInstance.
#pragma once

#include "platform/sys/types.h"

// Enables control containment for the current module.
void AfxEnableControlContainer();

// Nonzero when the current module has enabled it.
BOOL AfxControlContainerEnabled();
