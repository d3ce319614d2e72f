/*
 * Resolves the module to a file, loads its type library and prints the listing on standard output,
 * with errors on standard error.
 */
#include "host/typelib_command.h"

#include "host/com_ptr.h"
#include "host/host_error.h"
#include "host/hresult_text.h"
#include "host/module_registration.h"
#include "host/typelib_listing.h"
#include "platform/com/typelib_load.h"

#include <iostream>

int run_typelib(const std::string& module) {
    try {
        const std::string path = module_file_path(module);
        ComPtr<ITypeLib> lib;
        HRESULT hr = LoadTypeLib(path.c_str(), lib.put());
        if (FAILED(hr)) {
            std::cerr << "nalvweb: " << path
                      << " carries no type library that can be read: " << hresult_text(hr) << '\n';
            return 1;
        }
        // The listing is written as it is read, so a failure here can follow partial output; the
        // exit code 1 tells the two apart.
        hr = write_typelib_listing(lib.get(), std::cout);
        if (FAILED(hr)) {
            std::cerr << "nalvweb: cannot read the type library of " << path << ": "
                      << hresult_text(hr) << '\n';
            return 1;
        }
        return 0;
    } catch (const HostError& error) {
        std::cerr << "nalvweb: " << error.what() << '\n';
        return 1;
    }
}
