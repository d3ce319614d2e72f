// A place in a resource script, for error messages and for the tokens that came from it.
#pragma once

#include <string>

namespace rc {

struct SourceLocation {
    std::string file;
    int line = 0;
};

} // namespace rc
