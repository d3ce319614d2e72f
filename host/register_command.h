// nalvweb register and unregister: a control module's own registration, run in this process.
#pragma once

#include <string>

// Registers module, or with an empty module the two modules that come with nalvweb. The
// process's exit code.
int run_register(const std::string& module);

// The process's exit code.
int run_unregister(const std::string& module);
