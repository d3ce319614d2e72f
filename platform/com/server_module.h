// The in-process server modules of this process. Each module file is loaded once, with
// dlopen(RTLD_NOW | RTLD_LOCAL), and stays loaded until ServerModuleFreeUnused finds that it
// agrees to go. Every call here may be made from any thread.
#pragma once

#include "platform/com/hresult.h"
#include "platform/sys/types.h"

struct ServerModule;

// S_OK with *ppModule the module of file path, loaded now or by an earlier call (a name without
// a slash is searched as dlopen searches), held in use until ServerModuleRelease so that it is
// not unloaded meanwhile; CO_E_DLLNOTFOUND when it cannot be loaded, E_INVALIDARG for null.
HRESULT ServerModuleAcquire(LPCSTR path, ServerModule** ppModule);

// The address of the module's export name, or null when it has none.
void* ServerModuleSymbol(ServerModule* module, LPCSTR name);

// Ends one use begun by ServerModuleAcquire.
void ServerModuleRelease(ServerModule* module);

// Asks each module that is not in use whether it can be unloaded (its DllCanUnloadNow) and
// unloads those that answer S_OK; a module without that export stays. The number unloaded.
UINT ServerModuleFreeUnused();

// Why the calling thread's last failed load failed, as the loader said it; empty when none did.
LPCSTR ServerModuleLoadError();

// Loads the module file (once, as above) and calls its DllRegisterServer or DllUnregisterServer:
// that call's result; CO_E_DLLNOTFOUND when the file cannot be loaded; HRESULT_FROM_WIN32 of the
// platform's ERROR_PROC_NOT_FOUND (0x8007007F) when it lacks the export.
HRESULT ServerModuleRegister(LPCSTR path);
HRESULT ServerModuleUnregister(LPCSTR path);
