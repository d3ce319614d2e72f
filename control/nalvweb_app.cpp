#include "control/nalvweb_app.h"

#include "control/nalvweb_ids.h"
#include "res/nalvweb_resources.h"

IMPLEMENT_MODULE_STATE("NALVWEB.OCX", &NalvwebResourceInstance)

namespace {

CNALVWEBApp theApp;

} // namespace

BOOL CNALVWEBApp::InitInstance() {
    AfxEnableControlContainer();
    return COleControlModule::InitInstance();
}

int CNALVWEBApp::ExitInstance() {
    return COleControlModule::ExitInstance();
}

HRESULT DllCanUnloadNow() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllCanUnloadNow();
}

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllGetClassObject(rclsid, riid, ppv);
}

// The type library goes first, so that the control's class entries never name a library the
// registry does not know.
HRESULT DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!AfxOleRegisterTypeLib(AfxGetInstanceHandle(), LIBID_NALVWEBLib))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactoryEx::UpdateRegistryAll(TRUE))
        return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT DllUnregisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!AfxOleUnregisterTypeLib(LIBID_NALVWEBLib, NALVWEB_TYPELIB_MAJOR, NALVWEB_TYPELIB_MINOR))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactoryEx::UpdateRegistryAll(FALSE))
        return SELFREG_E_CLASS;
    return S_OK;
}
