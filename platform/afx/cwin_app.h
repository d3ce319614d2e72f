// CWinApp: a module's application object. Each module has exactly one, built with the module's
// other static objects and found through the module state; the framework runs its InitInstance
// once the module is loaded and its ExitInstance as the module is unloaded.
#pragma once

#include "platform/afx/ccmd_target.h"

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Becomes the application of the module whose image holds the object (afx_module_image.h),
    // or of the current module state for an object outside any bound image. A second
    // application in one module is a programmer error.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Nonzero when the module can be used; the module refuses its class objects otherwise.
    virtual BOOL InitInstance();
    // The module's exit code; 0 here.
    virtual int ExitInstance();

    LPCSTR m_pszAppName;
};

// Runs the application's InitInstance in state once the application exists: TRUE for the one
// call that ran it, FALSE for every other call (before the application is built, later, and
// re-entered from inside InitInstance). Other threads wait while it runs.
BOOL AfxWinModuleStart(AFX_MODULE_STATE* state);

// Runs ExitInstance in state when InitInstance ran and the application still exists.
void AfxWinModuleEnd(AFX_MODULE_STATE* state);

// Nonzero when the state's InitInstance ran and failed.
BOOL AfxWinModuleFailed(const AFX_MODULE_STATE* state);
