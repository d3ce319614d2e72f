#include "host/register_command.h"

#include <iostream>

// Registration loads the module and calls its exports, which needs the module loader of the
// component layer; until it is there, the commands say so instead of pretending.
int run_register(const std::string& module) {
    std::cerr << "nalvweb: register is not available in this build\n";
    return 2;
}

int run_unregister(const std::string& module) {
    std::cerr << "nalvweb: unregister is not available in this build\n";
    return 2;
}
