// OLETEST.OCX: a control module built on the framework as a real one is: its application, its
// own module state, the four exports and a probe the tests read.
#include "platform/afx/afxctl.h"
#include "tests/platform/afx/ole_module/ole_module_ids.h"
#include "tests/platform/afx/ole_module/ole_module_resources.h"
#include "tests/platform/afx/ole_module/ole_probe.h"

#include <cstdio>
#include <cstdlib>

IMPLEMENT_MODULE_STATE("OLETEST.OCX", &OleTestResourceInstance)

OleTestProbe& TheProbe() {
    static OleTestProbe probe{};
    return probe;
}

namespace {

constexpr GUID kLibid = MakeGuid(OLETEST_LIBID_TEXT);

class CTestApp : public COleControlModule {
public:
    BOOL InitInstance() override {
        AfxEnableControlContainer();
        ++TheProbe().initInstanceCalls;
        TheProbe().initModuleName = AfxGetModuleState()->moduleName;
        return COleControlModule::InitInstance();
    }
    // The module is gone by the time a test could look, so the exit is written to the file
    // that OLETEST_EXIT_LOG names.
    int ExitInstance() override {
        if (const char* log = std::getenv("OLETEST_EXIT_LOG")) {
            if (FILE* file = std::fopen(log, "a")) {
                std::fprintf(file, "exit %s\n", AfxGetModuleState()->moduleName);
                std::fclose(file);
            }
        }
        return COleControlModule::ExitInstance();
    }
};

CTestApp theApp;

} // namespace

HRESULT DllCanUnloadNow() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllCanUnloadNow();
}

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllGetClassObject(rclsid, riid, ppv);
}

HRESULT DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!AfxOleRegisterTypeLib(AfxGetInstanceHandle(), kLibid))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactoryEx::UpdateRegistryAll(TRUE))
        return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT DllUnregisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!AfxOleUnregisterTypeLib(kLibid, 1, 0))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactoryEx::UpdateRegistryAll(FALSE))
        return SELFREG_E_CLASS;
    return S_OK;
}

NALV_MODULE_EXPORT OleTestProbe* OleTestGetProbe() {
    return &TheProbe();
}
