// The framework's control classes in one include: controls, their module and factories,
// property pages, registration, containment and the module's own state.
#pragma once

#include "platform/afx/afx_dll_server.h"
#include "platform/afx/afx_occ.h"
#include "platform/afx/afx_ole_registration.h"
#include "platform/afx/afx_static_module_state.h"
#include "platform/afx/afxwin.h"
#include "platform/afx/cole_control.h"
#include "platform/afx/cole_control_module.h"
#include "platform/afx/cole_object_factory.h"
#include "platform/afx/cole_property_page.h"
#include "platform/afx/ctype_lib_cache.h"
#include "platform/com/server_exports.h"
