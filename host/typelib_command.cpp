#include "host/typelib_command.h"

#include <iostream>

// Reading a module's type library needs the module loader and the type-library reader of the
// component layer; until they are there, the command says so instead of pretending.
int run_typelib(const std::string& module) {
    std::cerr << "nalvweb: typelib is not available in this build\n";
    return 2;
}
