// Module state: which module's resources the framework uses at the moment. Each module (the
// control, the viewer) has its own state; entry points into a module switch to it for the
// length of the call, and windows remember the state they were created in.
#pragma once

#include "platform/sys/windef.h"

#include <atomic>

class CWinApp;
class COleObjectFactory;

struct AFX_MODULE_STATE {
    // The module's name as its resource table registers it ("NALVWEB.OCX"); the caption of
    // its message boxes is made from it.
    const char* moduleName;
    // The module's resource instance, from its generated table; may be null when
    // resourceHandle is given instead.
    HINSTANCE (*getInstance)();
    // A fixed resource instance, used in place of getInstance when set.
    HINSTANCE resourceHandle;

    // The control framework's part, filled as the module is loaded and used.
    // The module's application object and class factories (afx_module_image.h says how the
    // static objects of a loaded module find its state).
    CWinApp* m_pCurrentWinApp = nullptr;
    COleObjectFactory* m_pFactoryFirst = nullptr;
    // The module's live component objects and class-factory locks, for DllCanUnloadNow.
    std::atomic<LONG> m_nObjectCount{0};
    std::atomic<LONG> m_nLockCount{0};
    // Set by AfxEnableControlContainer: the module's windows may host controls.
    std::atomic<bool> m_bOccEnabled{false};
    // How far the application's start has come: not yet, under way, succeeded, failed, or
    // ended again (cwin_app.cpp).
    std::atomic<int> m_nInitState{0};
};

// The calling thread's current module state; the process's default state when none was set.
AFX_MODULE_STATE* AfxGetModuleState();

// The current module's resource instance, or null when its state names none.
HINSTANCE AfxGetResourceHandle();
HINSTANCE AfxGetInstanceHandle();

// Makes state current for the lifetime of the object and restores the previous one after.
// A null state stands for the process's default state.
class AFX_MAINTAIN_STATE {
public:
    explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE();
    AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
    AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

private:
    AFX_MODULE_STATE* m_previous;
};

#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE _afxManageState(state)

// Sets the process's default state (the one current when nothing else is): the container's, or
// a test's. Null restores the built-in state, which names no module.
void AfxSetDefaultModuleState(AFX_MODULE_STATE* state);
