// Questions a test puts to an in-process server module straight through its exports, as the
// COM runtime would.
#pragma once

#include "platform/com/hresult.h"

#include <string>

namespace nalvtest {

// The module's answer to DllCanUnloadNow: S_OK or S_FALSE; E_FAIL when the module cannot be
// loaded or has no such export.
HRESULT ModuleCanUnloadNow(const std::string& path);

} // namespace nalvtest
