// The four exports of K7TZVIEW.OCX, the only names the module shows to its loader. Each one enters
// the module's own framework state, so resources, factories and registration are the viewer's.
#include "viewer/k7tz_viewer_resources.h"
#include "viewer/viewer_ids.h"

#include "platform/afx/afx_dll_server.h"
#include "platform/afx/afx_ole_registration.h"
#include "platform/afx/afx_static_module_state.h"
#include "platform/afx/cole_object_factory.h"
#include "platform/com/server_exports.h"

IMPLEMENT_MODULE_STATE("K7TZVIEW.OCX", K7tzViewerResourceInstance)

IMPLEMENT_DLL_SERVER_EXPORTS(LIBID_K7tzViewerLib, 1, 0)
