// Reading back, whole, a file the code under test wrote: a child's output, a registry file.
#pragma once

#include <string>

namespace nalvtest {

// The file's bytes as they are; empty when it is missing or cannot be read.
std::string ReadFile(const std::string& path);

} // namespace nalvtest
