/*
 * Registers or unregisters control modules and turns the outcome into console text and an exit
 * code. Both commands normally go through run_registration, which has the module do the work
 * itself. When an unregistered module's file no longer exists, run_unregister removes the entries
 * that name it instead.
 */
#include "host/register_command.h"

#include "host/host_error.h"
#include "host/hresult_text.h"
#include "host/installed_modules.h"
#include "host/module_registration.h"
#include "host/stale_registration.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

int run_registration(const std::string& module, bool install) {
    try {
        const std::string path = module_file_path(module);
        const HRESULT hr = run_module_registration(path, install);
        // FAILED is true only for negative codes, so a success code other than S_OK, such as
        // S_FALSE, also counts as done and is printed.
        if (FAILED(hr)) {
            std::cerr << "nalvweb: " << registration_failure(path, install, hr) << '\n';
            return 1;
        }
        std::cout << (install ? "DllRegisterServer" : "DllUnregisterServer") << " of " << path
                  << ": " << hresult_hex(hr) << '\n';
        return 0;
    } catch (const HostError& error) {
        std::cerr << "nalvweb: " << error.what() << '\n';
        return 1;
    }
}

} // namespace

int run_register(const std::string& module) {
    if (!module.empty())
        return run_registration(module, true);
    try {
        // Stops at the first module that fails and returns its exit code; modules registered
        // before it stay registered.
        for (const std::string& path : module_paths_in(own_module_folder())) {
            if (const int exit_code = run_registration(path, true); exit_code != 0)
                return exit_code;
        }
        return 0;
    } catch (const HostError& error) {
        std::cerr << "nalvweb: " << error.what() << '\n';
        return 1;
    }
}

int run_unregister(const std::string& module) {
    std::error_code error;
    // If the check itself fails, the file is treated as present, so entries are removed directly
    // only when the file is known to be missing.
    if (std::filesystem::exists(module, error) || error)
        return run_registration(module, false);
    // The module's own DllUnregisterServer is gone with its file; its entries are removed here.
    try {
        // weakly_canonical accepts a path whose last parts do not exist, where canonical would
        // fail on the missing file.
        const std::string path =
            std::filesystem::weakly_canonical(std::filesystem::absolute(module)).string();
        const std::vector<std::string> removed = remove_registrations_naming(path);
        // Finding nothing to remove is a failure, so a mistyped path does not look like success.
        if (removed.empty()) {
            std::cerr << "nalvweb: no module file " << path << ", and no registration names it\n";
            return 1;
        }
        std::cout << "removed the registration of " << path << ", whose file is gone:";
        for (std::size_t i = 0; i < removed.size(); ++i)
            std::cout << (i == 0 ? " " : ", ") << removed[i];
        std::cout << '\n';
        return 0;
    } catch (const HostError& error) {
        std::cerr << "nalvweb: " << error.what() << '\n';
        return 1;
    }
}
