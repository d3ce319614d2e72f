/*
 * Registers and unregisters module files and tells which file serves a class. ensure_registered
 * ties the parts together: it compares the registered server with the given path, runs the
 * registration only when they differ, and throws with the text from registration_failure when that
 * fails. Paths should come from module_file_path, because the comparison is by exact text.
 */
#include "host/module_registration.h"

#include "host/host_error.h"
#include "host/hresult_text.h"
#include "platform/com/server_module.h"
#include "platform/reg/registry.h"

#include <filesystem>
#include <vector>

std::string module_file_path(const std::string& module) {
    std::error_code error;
    // Makes the path absolute and resolves links and dots, so that one file reached in different
    // ways gets one spelling. It fails when the file does not exist.
    const std::filesystem::path path = std::filesystem::canonical(module, error);
    if (error)
        throw HostError("no module file " + module + ": " + error.message());
    if (!std::filesystem::is_regular_file(path, error))
        throw HostError("no module file " + module + ": not a regular file");
    return path.string();
}

HRESULT run_module_registration(const std::string& path, bool install) {
    return install ? ServerModuleRegister(path.c_str()) : ServerModuleUnregister(path.c_str());
}

std::string registration_failure(const std::string& path, bool install, HRESULT hr) {
    const std::string line = std::string(install ? "DllRegisterServer" : "DllUnregisterServer") +
                             " of " + path + " failed: ";
    // A registry that cannot be read, locked or written is the cause whatever part of the
    // registration met it first.
    const char* registry_error = RegistryLoadError();
    // Only these codes point to the registry, so its stored error is not blamed for a failure of
    // another kind.
    const bool registry_step = hr == TYPE_E_REGISTRYACCESS || hr == SELFREG_E_TYPELIB ||
                               hr == SELFREG_E_CLASS || hr == REGDB_E_READREGDB ||
                               hr == REGDB_E_WRITEREGDB;
    if (registry_step && registry_error != nullptr && *registry_error != '\0')
        return line + "the registry cannot be used: " + registry_error;
    std::string reason = hresult_text(hr);
    const char* load_error = ServerModuleLoadError();
    // The loader's own message is added only when the module could not be loaded; with other codes
    // it would not explain the failure.
    if (hr == CO_E_DLLNOTFOUND && load_error != nullptr && *load_error != '\0')
        reason += ": " + std::string(load_error);
    return line + reason;
}

std::string class_server(const CLSID& clsid) {
    char id[39];
    GuidToString(clsid, id);
    const std::string key_name = std::string("CLSID\\") + id + "\\InprocServer32";
    HKEY key = nullptr;
    // A key that cannot be opened gives the empty string, which callers take as "not registered".
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key_name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::string server;
    // The first query only measures; a value that is not REG_SZ or has no bytes also leaves server
    // empty.
    if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ && size > 0) {
        std::vector<char> value(size, '\0');
        if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                             &size) == ERROR_SUCCESS)
            server = value.data();
    }
    RegCloseKey(key);
    return server;
}

bool class_served_by(const CLSID& clsid, const std::string& path) {
    // An unregistered class gives an empty string, which equals no real path. Another spelling of
    // the same file counts as different and leads ensure_registered to register again.
    return class_server(clsid) == path;
}

bool ensure_registered(const std::string& path, const CLSID& clsid) {
    // Skipping the work here is what makes repeated calls harmless: the registry is written only
    // when the class is served from elsewhere or not at all.
    if (class_served_by(clsid, path))
        return false;
    const HRESULT hr = run_module_registration(path, true);
    if (FAILED(hr))
        throw HostError(registration_failure(path, true, hr));
    return true;
}
