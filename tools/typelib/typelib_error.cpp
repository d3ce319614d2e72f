/*
 * Builds the exception's full text once, while keeping place and bare message apart.
 */
#include "tools/typelib/typelib_error.h"

namespace tlb {

namespace {

std::string located(const SourceLocation& where, const std::string& message) {
    if (where.line <= 0)
        return where.file + ": " + message;
    return where.file + ":" + std::to_string(where.line) + ": " + message;
}

} // namespace

TypelibError::TypelibError(const SourceLocation& where, const std::string& message)
    : std::runtime_error(located(where, message)), where_(where), message_(message) {}

} // namespace tlb
