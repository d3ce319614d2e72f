/*
 * Answers class requests and unload queries from the factory list and two counters of the current
 * module state, so the caller must have made the right module current first. The object count
 * moves through the lock and unlock functions; the factory lock count is only read here.
 */
#include "platform/afx/afx_dll_server.h"

#include "platform/afx/afx_ole_registration.h"
#include "platform/afx/cole_object_factory.h"
#include "platform/afx/cwin_app.h"

HRESULT AfxDllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    AFX_MODULE_STATE* state = AfxGetModuleState();
    if (AfxWinModuleFailed(state))
        return E_UNEXPECTED;
    // The first factory whose class identifier matches decides the outcome: its result is returned
    // as it is, even when it does not offer riid.
    for (COleObjectFactory* factory = state->m_pFactoryFirst; factory != nullptr;
         factory = factory->GetNextFactory()) {
        if (factory->GetClassID() == rclsid)
            return factory->InternalQueryInterface(riid, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT AfxDllCanUnloadNow() {
    const AFX_MODULE_STATE* state = AfxGetModuleState();
    return state->m_nObjectCount.load() == 0 && state->m_nLockCount.load() == 0 ? S_OK : S_FALSE;
}

void AfxOleLockApp() {
    AfxOleLockApp(AfxGetModuleState());
}

void AfxOleUnlockApp() {
    AfxOleUnlockApp(AfxGetModuleState());
}

void AfxOleLockApp(AFX_MODULE_STATE* state) {
    ++state->m_nObjectCount;
}

void AfxOleUnlockApp(AFX_MODULE_STATE* state) {
    --state->m_nObjectCount;
}

HRESULT AfxDllRegisterServer(REFGUID tlid) {
    if (!AfxOleRegisterTypeLib(AfxGetInstanceHandle(), tlid))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(TRUE))
        return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT AfxDllUnregisterServer(REFGUID tlid, WORD wVerMajor, WORD wVerMinor) {
    // A failure here returns before the class entries are touched, so they stay registered.
    if (!AfxOleUnregisterTypeLib(tlid, wVerMajor, wVerMinor))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(FALSE))
        return SELFREG_E_CLASS;
    return S_OK;
}
