// The one failure of the resource compiler: a message tied to the file and line that caused it.
#pragma once

#include "tools/rc/source_location.h"

#include <stdexcept>
#include <string>

namespace rc {

class RcError : public std::runtime_error {
public:
    RcError(SourceLocation where, const std::string& message);

    const SourceLocation& where() const { return where_; }
    const std::string& message() const { return message_; }

private:
    SourceLocation where_;
    std::string message_;
};

} // namespace rc
