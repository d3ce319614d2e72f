// A module's answers to its loader, computed in the current module state: its exports
// DllGetClassObject and DllCanUnloadNow enter the module's state and return these. The live
// objects they count are locked by each component object for its lifetime.
#pragma once

#include "platform/afx/module_state.h"
#include "platform/com/unknown.h"

// S_OK with *ppv holding interface riid of the factory for rclsid among the current module's;
// CLASS_E_CLASSNOTAVAILABLE, with null, when none serves it; E_UNEXPECTED when the module's
// InitInstance failed (the module cannot be used).
HRESULT AfxDllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);

// S_OK when the current module has no live objects and no factory locks; S_FALSE otherwise.
HRESULT AfxDllCanUnloadNow();

// One more (or one fewer) live object of the current module, or of state.
void AfxOleLockApp();
void AfxOleUnlockApp();
void AfxOleLockApp(AFX_MODULE_STATE* state);
void AfxOleUnlockApp(AFX_MODULE_STATE* state);
