// nalvweb register and unregister: a control module's own registration, run in this process.
#pragma once

#include <string>

// The process's exit code.
int run_register(const std::string& module);

// The process's exit code.
int run_unregister(const std::string& module);
