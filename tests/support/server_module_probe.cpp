/*
 * Loads a server module by path, asks its DllCanUnloadNow export and releases the module. The call
 * comes before the release, since the function's code belongs to the module.
 */
#include "tests/support/server_module_probe.h"

#include "platform/com/server_exports.h"
#include "platform/com/server_module.h"

namespace nalvtest {

HRESULT ModuleCanUnloadNow(const std::string& path) {
    ServerModule* module = nullptr;
    if (FAILED(ServerModuleAcquire(path.c_str(), &module)))
        return E_FAIL;
    auto canUnload =
        reinterpret_cast<LPFNCANUNLOADNOW>(ServerModuleSymbol(module, "DllCanUnloadNow"));
    const HRESULT hr = canUnload != nullptr ? canUnload() : E_FAIL;
    ServerModuleRelease(module);
    return hr;
}

} // namespace nalvtest
