#include "host/register_command.h"

#include "host/host_error.h"
#include "host/hresult_text.h"
#include "host/installed_modules.h"
#include "host/module_registration.h"

#include <iostream>

namespace {

int run_registration(const std::string& module, bool install) {
    try {
        const std::string path = module_file_path(module);
        const HRESULT hr = run_module_registration(path, install);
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
    return run_registration(module, false);
}
