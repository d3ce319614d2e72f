// A place in a type-library source or in a header it includes, for error messages.
#pragma once

#include <string>

namespace tlb {

struct SourceLocation {
    std::string file;
    int line = 0;
};

} // namespace tlb
