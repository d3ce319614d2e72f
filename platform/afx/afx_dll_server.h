// A module's answers to its loader, computed in the current module state: its exports
// DllGetClassObject and DllCanUnloadNow enter the module's state and return these. The live
// objects they count are locked by each component object for its lifetime.
#pragma once

#include "platform/afx/afx_static_module_state.h"
#include "platform/afx/module_state.h"
#include "platform/com/guid.h"
#include "platform/com/server_exports.h"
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

// What a module's registration exports do, in the current module state. Registering enters the
// type library tlid first, so that no class entry ever names a library the registry does not
// know, then every factory's classes; removing takes the library out first, then the classes.
// S_OK, or SELFREG_E_TYPELIB or SELFREG_E_CLASS for the step that failed.
HRESULT AfxDllRegisterServer(REFGUID tlid);
HRESULT AfxDllUnregisterServer(REFGUID tlid, WORD wVerMajor, WORD wVerMinor);

// Defines a module's four exports (platform/com/server_exports.h) for its type library tlid of
// that version: each enters the module's own framework state, so that resources, factories and
// registration are the module's, and answers with the function above of its name.
#define IMPLEMENT_DLL_SERVER_EXPORTS(tlid, wVerMajor, wVerMinor)                                   \
    HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {                         \
        AFX_MANAGE_STATE(AfxGetStaticModuleState());                                               \
        return AfxDllGetClassObject(rclsid, riid, ppv);                                            \
    }                                                                                              \
    HRESULT DllCanUnloadNow() {                                                                    \
        AFX_MANAGE_STATE(AfxGetStaticModuleState());                                               \
        return AfxDllCanUnloadNow();                                                               \
    }                                                                                              \
    HRESULT DllRegisterServer() {                                                                  \
        AFX_MANAGE_STATE(AfxGetStaticModuleState());                                               \
        return AfxDllRegisterServer(tlid);                                                         \
    }                                                                                              \
    HRESULT DllUnregisterServer() {                                                                \
        AFX_MANAGE_STATE(AfxGetStaticModuleState());                                               \
        return AfxDllUnregisterServer(tlid, wVerMajor, wVerMinor);                                 \
    }
