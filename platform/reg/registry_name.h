// Key and value names as the registry treats them: compared without regard to ASCII case, and
// sub-key paths split at their backslashes into checked key names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The limits that Windows sets, kept so that no file can make a tree too deep to walk.
constexpr size_t kRegistryMaxKeyNameLength = 255;
constexpr size_t kRegistryMaxDepth = 512;

// Negative, zero or positive as a sorts before, with or after b, ignoring ASCII case.
int RegistryNameCompare(std::string_view a, std::string_view b);

// True when a and b name the same key or value.
inline bool RegistryNameEquals(std::string_view a, std::string_view b) {
    return RegistryNameCompare(a, b) == 0;
}

// True for a usable key name: 1 to 255 bytes, no backslash and no control character. The file
// writes key names unquoted in its [section] lines, so a line break must never reach one.
bool RegistryKeyNameValid(std::string_view name);

// Appends the names of a backslash-separated path to names; an empty path adds nothing and one
// trailing backslash is allowed. False, with names unchanged, for an empty name between
// backslashes, an invalid name, or more than kRegistryMaxDepth names in all.
bool RegistryPathSplit(std::string_view path, std::vector<std::string>& names);
