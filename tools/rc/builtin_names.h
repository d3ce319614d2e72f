// The names a script may use without defining them: window, dialog, static and button styles,
// the version block's flag, system and type names, and the standard dialog command ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rc {

// The value of a built-in name, with the platform's numbers; nothing for any other name.
std::optional<uint32_t> builtin_value(const std::string& name);

} // namespace rc
