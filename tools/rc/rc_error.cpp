// The compiler's error, worded "file:line: message" as compilers print them ("file: message"
// when the fault is the file as a whole).
#include "tools/rc/rc_error.h"

namespace rc {
namespace {

std::string place(const SourceLocation& where) {
    return where.line > 0 ? where.file + ":" + std::to_string(where.line) : where.file;
}

} // namespace

RcError::RcError(SourceLocation where, const std::string& message)
    : std::runtime_error(place(where) + ": " + message), where_(std::move(where)),
      message_(message) {}

} // namespace rc
