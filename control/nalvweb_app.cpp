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

// The four exports; registration enters the type library before the control's classes.
IMPLEMENT_DLL_SERVER_EXPORTS(LIBID_NALVWEBLib, NALVWEB_TYPELIB_MAJOR, NALVWEB_TYPELIB_MINOR)
