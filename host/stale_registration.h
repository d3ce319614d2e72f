// The registration of a module whose file is gone: its own DllUnregisterServer cannot run, so
// the container finds the entries that name the file and removes them itself.
#pragma once

#include <string>
#include <vector>

// Removes every class (with its ProgID) and every type-library version whose registration names
// path as its file; what it removed, as "class {…}" and "type library {…} M.m" in registry order.
// Throws HostError with the registry's reason when the registry cannot be read or changed.
std::vector<std::string> remove_registrations_naming(const std::string& path);
