// Reading back the text files the code under test writes: call logs and the registry file.
#pragma once

#include <string>
#include <vector>

namespace nalvtest {

// The lines of a text file, first to last; none when it is missing.
std::vector<std::string> ReadLines(const std::string& path);

} // namespace nalvtest
