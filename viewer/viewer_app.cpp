#include "viewer/viewer_app.h"

#include "viewer/ffmpeg_log.h"

// The viewer hosts no controls of its own, so the framework's start-up is all it needs.
BOOL ViewerApp::InitInstance() {
    return COleControlModule::InitInstance();
}

int ViewerApp::ExitInstance() {
    // FFmpeg may outlive the module in the process; it must not call back into unloaded code.
    ffmpeg_log_detach();
    return COleControlModule::ExitInstance();
}

namespace {

ViewerApp the_app;

} // namespace
