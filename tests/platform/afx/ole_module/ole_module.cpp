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

IMPLEMENT_DLL_SERVER_EXPORTS(kLibid, 1, 0)

NALV_MODULE_EXPORT OleTestProbe* OleTestGetProbe() {
    return &TheProbe();
}
