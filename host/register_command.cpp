#include "host/register_command.h"

#include "host/host_error.h"
#include "host/hresult_text.h"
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
    return run_registration(module, true);
}

int run_unregister(const std::string& module) {
    return run_registration(module, false);
}
