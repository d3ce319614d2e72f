#include "platform/com/server_module.h"

#include "platform/com/server_exports.h"

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct ServerModule {
    void* handle;
    // Every path the module was asked for by; dlopen found the same file under each.
    std::vector<std::string> paths;
    // Calls into the module that are under way; it is not unloaded while there are any.
    UINT busy;
};

namespace {

constexpr long kErrorProcNotFound = 127;

struct LoadedModules {
    std::mutex lock;
    std::vector<std::unique_ptr<ServerModule>> modules;
};

// Modules may be unloaded from static destructors of other modules at exit, so the list is
// never destroyed.
LoadedModules& TheModules() {
    static LoadedModules* modules = new LoadedModules;
    return *modules;
}

thread_local std::string t_loadError;

ServerModule* FindByPath(LoadedModules& all, const std::string& path) {
    for (auto& module : all.modules) {
        if (std::find(module->paths.begin(), module->paths.end(), path) != module->paths.end())
            return module.get();
    }
    return nullptr;
}

ServerModule* FindByHandle(LoadedModules& all, void* handle) {
    for (auto& module : all.modules) {
        if (module->handle == handle)
            return module.get();
    }
    return nullptr;
}

HRESULT CallRegistrationExport(LPCSTR path, LPCSTR name) {
    ServerModule* module = nullptr;
    const HRESULT loaded = ServerModuleAcquire(path, &module);
    if (FAILED(loaded))
        return loaded;
    auto* entry = reinterpret_cast<LPFNREGISTERSERVER>(ServerModuleSymbol(module, name));
    const HRESULT hr = entry != nullptr ? entry() : HRESULT_FROM_WIN32(kErrorProcNotFound);
    ServerModuleRelease(module);
    return hr;
}

} // namespace

HRESULT ServerModuleAcquire(LPCSTR path, ServerModule** ppModule) {
    if (ppModule == nullptr)
        return E_INVALIDARG;
    *ppModule = nullptr;
    if (path == nullptr || path[0] == '\0')
        return E_INVALIDARG;
    LoadedModules& all = TheModules();
    {
        std::lock_guard<std::mutex> guard(all.lock);
        if (ServerModule* known = FindByPath(all, path)) {
            ++known->busy;
            *ppModule = known;
            return S_OK;
        }
    }

    // The module's static constructors run inside dlopen and may themselves use this list, so
    // the file is opened without the lock. Two threads may open it at once; dlopen then counts
    // two references to one handle, and the second is given back below.
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        t_loadError = why != nullptr ? why : "the module cannot be loaded";
        return CO_E_DLLNOTFOUND;
    }
    std::lock_guard<std::mutex> guard(all.lock);
    ServerModule* module = FindByHandle(all, handle);
    if (module != nullptr) {
        // The list's own reference keeps the file loaded, so this one can go at once.
        dlclose(handle);
        if (FindByPath(all, path) == nullptr)
            module->paths.emplace_back(path);
    } else {
        all.modules.push_back(std::make_unique<ServerModule>(ServerModule{handle, {path}, 0}));
        module = all.modules.back().get();
    }
    ++module->busy;
    *ppModule = module;
    return S_OK;
}

void* ServerModuleSymbol(ServerModule* module, LPCSTR name) {
    if (module == nullptr || name == nullptr)
        return nullptr;
    return dlsym(module->handle, name);
}

void ServerModuleRelease(ServerModule* module) {
    if (module == nullptr)
        return;
    LoadedModules& all = TheModules();
    std::lock_guard<std::mutex> guard(all.lock);
    --module->busy;
}

UINT ServerModuleFreeUnused() {
    LoadedModules& all = TheModules();
    std::vector<void*> leaving;
    {
        std::lock_guard<std::mutex> guard(all.lock);
        auto agrees = [&](const std::unique_ptr<ServerModule>& module) {
            if (module->busy > 0)
                return false;
            auto canUnload =
                reinterpret_cast<LPFNCANUNLOADNOW>(dlsym(module->handle, "DllCanUnloadNow"));
            if (canUnload == nullptr || canUnload() != S_OK)
                return false;
            leaving.push_back(module->handle);
            return true;
        };
        all.modules.erase(std::remove_if(all.modules.begin(), all.modules.end(), agrees),
                          all.modules.end());
    }
    // The modules' static destructors run inside dlclose; they may use this list too. A thread
    // that asks for one of these files meanwhile loads it afresh.
    for (void* handle : leaving)
        dlclose(handle);
    return static_cast<UINT>(leaving.size());
}

LPCSTR ServerModuleLoadError() {
    return t_loadError.c_str();
}

HRESULT ServerModuleRegister(LPCSTR path) {
    return CallRegistrationExport(path, "DllRegisterServer");
}

HRESULT ServerModuleUnregister(LPCSTR path) {
    return CallRegistrationExport(path, "DllUnregisterServer");
}
