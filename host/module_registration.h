// A control module's registration as the container runs it: the module file found on disk,
// its own DllRegisterServer or DllUnregisterServer called in this process, and the registry
// asked whether a class is already served by a given file.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

#include <string>

// The absolute path of the module file named by module, as registration writes it into the
// registry. Throws HostError when there is no such file.
std::string module_file_path(const std::string& module);

// What the module's DllRegisterServer (or, with install false, DllUnregisterServer) returned,
// or the failure to load the module or to find the export.
HRESULT run_module_registration(const std::string& path, bool install);

// One line on why the registration of path failed with hr, the loader's reason included.
std::string registration_failure(const std::string& path, bool install, HRESULT hr);

// The file that the registry names as the in-process server of clsid; empty when none.
std::string class_server(const CLSID& clsid);

// True when the registry names path as the in-process server of clsid.
bool class_served_by(const CLSID& clsid, const std::string& path);

// Registers the module at path unless clsid is already served by it. Throws HostError with
// registration_failure's line when the registration fails; true when it had to register.
bool ensure_registered(const std::string& path, const CLSID& clsid);
