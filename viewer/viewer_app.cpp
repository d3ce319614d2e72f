#include "viewer/viewer_app.h"

// The viewer hosts no controls of its own, so the framework's start-up is all it needs.
BOOL ViewerApp::InitInstance() {
    return COleControlModule::InitInstance();
}

int ViewerApp::ExitInstance() {
    return COleControlModule::ExitInstance();
}

namespace {

ViewerApp the_app;

} // namespace
