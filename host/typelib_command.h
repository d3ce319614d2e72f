// nalvweb typelib: list the type library that a control module carries, as a browser sees it.
#pragma once

#include <string>

// The process's exit code.
int run_typelib(const std::string& module);
