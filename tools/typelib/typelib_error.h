// The one failure of the type-library compiler: a message tied to the file and line that
// caused it, shown as "FILE:LINE: message".
#pragma once

#include "tools/typelib/source_location.h"

#include <stdexcept>
#include <string>

namespace tlb {

class TypelibError : public std::runtime_error {
public:
    TypelibError(const SourceLocation& where, const std::string& message);

    const SourceLocation& where() const { return where_; }
    const std::string& message() const { return message_; }

private:
    SourceLocation where_;
    std::string message_;
};

} // namespace tlb
